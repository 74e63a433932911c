#!/bin/bash
# Builds the distribution with scripts/package and tries each part of it: the zip's and the
# tarball's tarvol, and the installer in a fresh Wine prefix (silent install, the files, the
# shortcut, the uninstall entry and the registry, the installed tarvol.exe, silent uninstall that
# leaves the user's profile and nothing else; then a chosen folder that holds a file of the user's).
# usage: package-test.sh SOURCE WORK PROGRAM VERSION   (PROGRAM: 1 when Tarvolen.exe is built)
set -u
top=$1 work=$2 program=$3 version=$4
fixture="$top/tests/packaging/fixture.dict"
stats_expected=$'Language: Deutsch\nAuthor: Package test\nNote: three entries, two translated\nEntries: 3\nTranslated: 2\nUntranslated: 1\nProblems: 0'
setup="Tarvolen-$version-setup.exe"
zip="Tarvolen-$version-win64.zip"
tarball="tarvol-$version-linux-x86_64.tar.gz"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolen'

failures=0
bad() { echo "FAILED: $*"; failures=$((failures + 1)); }
die() { echo "FAILED: $*"; echo "packaging: $failures other failures before this one"; exit 1; }
expect_eq() { # WHAT EXPECTED ACTUAL
  [ "$2" = "$3" ] || bad "$1"$'\n--- expected\n'"$2"$'\n--- actual\n'"$3"
}
expect_files() { # FOLDER NAMES... : the folder holds exactly these files
  local dir=$1; shift
  expect_eq "the files in $dir" "$(printf '%s\n' "$@" | sort)" "$(cd "$dir" && find . -mindepth 1 | sed 's|^\./||' | sort)"
}

rm -rf "$work"
mkdir -p "$work"

# --- The distribution -------------------------------------------------------------------------
echo "== scripts/package"
"$top/scripts/package" -o "$work/dist" > "$work/package.log" 2>&1 ||
  { tail -n 60 "$work/package.log"; die "scripts/package failed (log: $work/package.log)"; }
dist="$work/dist"
expect_files "$dist" "$setup" "$zip" "$tarball" SHA256SUMS
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || bad "SHA256SUMS does not match the files"
expect_eq "the files SHA256SUMS covers" "$(printf '%s\n' "$setup" "$tarball" "$zip" | sort)" \
          "$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort)"

wanted=(tarvol.exe README.txt)
[ "$program" = 1 ] && wanted+=(Tarvolen.exe)

echo "== the zip"
mkdir -p "$work/zip"
unzip -q "$dist/$zip" -d "$work/zip" || die "the zip does not unpack"
expect_files "$work/zip" "${wanted[@]}"
readme=$(tr -d '\r' < "$work/zip/README.txt")
grep -q "^Tarvolen $version\$" <<<"$readme" || bad "README.txt does not name version $version"
grep -q "^usage: tarvol COMMAND" <<<"$readme" || bad "README.txt lacks the console tool's commands"
grep -q "keeps no settings" <<<"$readme" || bad "README.txt does not say where settings are kept"
[ "$(grep -c $'\r$' "$work/zip/README.txt")" = "$(wc -l < "$work/zip/README.txt")" ] ||
  bad "README.txt has lines without CR LF"

echo "== the tarball"
mkdir -p "$work/tar"
tar -xzf "$dist/$tarball" -C "$work/tar" || die "the tarball does not unpack"
linux="$work/tar/tarvol-$version-linux-x86_64"
expect_files "$work/tar" "tarvol-$version-linux-x86_64" "tarvol-$version-linux-x86_64/tarvol" \
             "tarvol-$version-linux-x86_64/README" "tarvol-$version-linux-x86_64/usage.txt"
expect_eq "the Linux tarvol --version" "tarvol $version" "$("$linux/tarvol" --version 2>&1)"
expect_eq "the Linux tarvol stats" "$stats_expected" "$("$linux/tarvol" stats "$fixture" 2>&1)"
objdump -p "$linux/tarvol" | grep -q 'NEEDED.*\(libstdc++\|libgcc_s\|libasan\|libubsan\)' &&
  bad "the Linux tarvol needs a library besides the C library"
grep -q "^tarvol $version " "$linux/README" || bad "the tarball's README does not name version $version"
grep -q "^usage: tarvol scan DICT FOLDER" "$linux/usage.txt" || bad "usage.txt lacks the help of scan"

# --- A fresh Wine prefix ----------------------------------------------------------------------
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
# No menu entries on the host for the shortcut: winemenubuilder is off, and would write here if not.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config"
mkdir -p "$WINEPREFIX"
# The server outlives its last client by a minute only, so that nothing stays if this script is killed.
wineserver -f -p60 >/dev/null 2>&1 &
server=$!
stop_server() {
  timeout 30 wineserver -k >/dev/null 2>&1
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
}
trap stop_server EXIT
sleep 0.2
w() { timeout -k 10 300 wine "$@" </dev/null; }   # one Windows program, bounded in time
echo "== wineboot"
w wineboot -i >/dev/null 2>&1 || die "wineboot could not create the prefix $WINEPREFIX"
c=$(readlink -f "$WINEPREFIX/drive_c")
appdata=$(w cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
appdata=$(readlink -f "$(winepath -u "$appdata" 2>/dev/null)")
[ -d "$appdata" ] || die "no application-data folder in the prefix ($appdata)"
temp=$(readlink -f "$(winepath -u "$(w cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)")
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs"
programs="$c/Program Files"

expect_eq "the zip's tarvol.exe --version" "tarvol $version" "$(w "$work/zip/tarvol.exe" --version 2>&1 | tr -d '\r')"

# Registry keys (one line each), and the keys whose names or values mention tarvol.
registry() { # FILE
  rm -f "$1.reg"
  w regedit /E "$1.reg" >/dev/null 2>&1 || die "regedit could not export the registry"
  iconv -f UTF-16LE -t UTF-8 "$1.reg" | tr -d '\r' > "$1.txt"
  grep '^\[' "$1.txt" | sort > "$1.keys"
  awk '/^\[/ { key = $0 } tolower($0) ~ /tarvol/ { print key }' "$1.txt" | sort -u > "$1.ours"
}
files() { (cd "$c" && find . -mindepth 1 | sort); }

registry "$work/before"
files > "$work/before.files"

# --- Install into the program-files folder ----------------------------------------------------
echo "== silent install"
w "$dist/$setup" /S || die "the installer failed (status $?)"
dir="$programs/Tarvolen"
[ -d "$dir" ] || die "nothing was installed into $dir"
expect_files "$dir" "${wanted[@]}" uninstall.exe
for f in "${wanted[@]}"; do
  cmp -s "$dir/$f" "$work/zip/$f" || bad "the installed $f differs from the zip's"
done
if [ "$program" = 1 ]; then
  if [ -f "$menu/Tarvolen.lnk" ]; then
    grep -aq 'Tarvolen\.exe' "$menu/Tarvolen.lnk" ||
      iconv -f UTF-16LE -t UTF-8 "$menu/Tarvolen.lnk" 2>/dev/null | grep -aq 'Tarvolen\.exe' ||
      bad "the Start menu shortcut does not lead to Tarvolen.exe"
  else
    bad "no Start menu shortcut $menu/Tarvolen.lnk"
  fi
else
  [ ! -e "$menu/Tarvolen.lnk" ] || bad "a Start menu shortcut to a program that is not installed"
fi

entry=$(w reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
value() { awk -v name="$1" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print }' <<<"$entry"; }
expect_eq "DisplayName" "Tarvolen $version" "$(value DisplayName)"
expect_eq "DisplayVersion" "$version" "$(value DisplayVersion)"
[ -n "$(value Publisher)" ] || bad "the uninstall entry has no Publisher"
expect_eq "InstallLocation" 'C:\Program Files\Tarvolen' "$(value InstallLocation)"
expect_eq "UninstallString" '"C:\Program Files\Tarvolen\uninstall.exe"' "$(value UninstallString)"
expect_eq "QuietUninstallString" '"C:\Program Files\Tarvolen\uninstall.exe" /S' "$(value QuietUninstallString)"
size=$(value EstimatedSize)
size_kib=$(( $(du -k -s "$dir" | cut -f1) ))
[ -n "$size" ] && [ $((size)) -gt 0 ] && [ $((size)) -le $((size_kib + 64)) ] ||
  bad "EstimatedSize '$size' is not the installed size (about $size_kib KiB)"
if [ "$program" = 1 ]; then
  expect_eq "DisplayIcon" 'C:\Program Files\Tarvolen\Tarvolen.exe,0' "$(value DisplayIcon)"
fi

registry "$work/installed"
expect_eq "the registry keys that mention tarvol after the install" \
          "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarvolen]" \
          "$(cat "$work/installed.ours")"
classes=$(comm -13 "$work/before.keys" "$work/installed.keys" | grep -i 'classes' || true)
expect_eq "keys added under Classes (file types) by the install" "" "$classes"

echo "== the installed tarvol.exe"
expect_eq "the installed tarvol.exe stats" "$stats_expected" \
          "$(w "C:\\Program Files\\Tarvolen\\tarvol.exe" stats "$fixture" 2>&1 | tr -d '\r')"

# The user's settings, as the program keeps them; the uninstaller must leave them.
mkdir -p "$appdata/Tarvolen"
printf '[Font]\r\nHeight=-13\r\nFaceName=Arial\r\n' > "$appdata/Tarvolen/Tarvolen.ini"
cp "$appdata/Tarvolen/Tarvolen.ini" "$work/profile.ini"

# The uninstaller hands over to a copy of itself in the temporary folder and returns at once; the
# copy is done when none of the files is left and the folder is gone, unless it holds other files.
uninstalled() { # UNIX-FOLDER
  local f
  for f in "${wanted[@]}" uninstall.exe; do
    [ ! -e "$1/$f" ] || return 1
  done
  [ ! -d "$1" ] || [ -n "$(ls -A "$1")" ]
}
uninstall() { # WINDOWS-FOLDER UNIX-FOLDER
  w "$1\\uninstall.exe" /S || bad "the uninstaller of $1 failed (status $?)"
  for _ in $(seq 600); do
    uninstalled "$2" && return
    sleep 0.2
  done
  die "the uninstaller of $1 did not finish within two minutes: $(ls -A "$2")"
}
echo "== silent uninstall"
uninstall 'C:\Program Files\Tarvolen' "$dir"
[ ! -e "$dir" ] || bad "the uninstall left $dir: $(ls -A "$dir")"
[ ! -e "$menu/Tarvolen.lnk" ] || bad "the uninstall left the Start menu shortcut"
w reg query "$uninstall_key" >/dev/null 2>&1 && bad "the uninstall left the uninstall entry"
cmp -s "$appdata/Tarvolen/Tarvolen.ini" "$work/profile.ini" || bad "the uninstall changed or removed the profile"

registry "$work/uninstalled"
expect_eq "the registry keys that mention tarvol after the uninstall" "" "$(cat "$work/uninstalled.ours")"
# Whatever is new on drive C must be the profile (and what the uninstaller's copy left in TEMP); the
# device caches that Wine's own services write to windows\inf when they get round to it do not count.
profile_rel=".${appdata#"$c"}/Tarvolen"
temp_rel=".${temp#"$c"}"
left=$(files | comm -13 "$work/before.files" - |
       grep -v -x -F -e "$profile_rel" -e "$profile_rel/Tarvolen.ini" | grep -v "^$temp_rel/" |
       grep -v '^\./windows/inf/[^/]*\.pnf$' || true)
expect_eq "what the install and uninstall left on drive C besides the profile" "" "$left"

# --- A chosen folder that holds a file of the user's ------------------------------------------
echo "== install into a chosen folder"
tools="$c/Tools"
mkdir -p "$tools"
echo "the user's own" > "$tools/notes.txt"
w "$dist/$setup" /S '/D=C:\Tools' || die "the installer into C:\\Tools failed (status $?)"
expect_files "$tools" "${wanted[@]}" uninstall.exe notes.txt
# An update without /D goes where the program is.
w "$dist/$setup" /S || die "the second install failed (status $?)"
[ ! -e "$dir" ] || bad "the update did not go to the folder of the installed program"
entry=$(w reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
expect_eq "InstallLocation after the update" 'C:\Tools' "$(value InstallLocation)"
uninstall 'C:\Tools' "$tools"
expect_files "$tools" notes.txt
w reg query "$uninstall_key" >/dev/null 2>&1 && bad "the uninstall from C:\\Tools left the uninstall entry"

stop_server
trap - EXIT
echo "packaging: $failures failures"
[ "$failures" = 0 ] || exit 1
rm -rf "$work"   # the prefix alone takes some 700 MB; a failed run keeps everything for a look
