; The Windows installer of Tarvolen: per-machine, into the 64-bit program-files folder.
; scripts/package compiles it with makensis and defines:
;   VERSION  the program version ("1.7")       STAGE    the folder holding the files to install
;   OUTFILE  the installer to write            PROGRAM  defined when Tarvolen.exe is among the files
;   ICON     the program's icon, for the installer and the uninstaller (optional)
; Nothing but the files, the Start menu shortcut and the uninstall entry is written; no file type is
; registered, and the user's settings (the INI profile in the application-data folder) are left alone.

; A 64-bit installer, like the program: it runs where the program runs (and under a 64-bit Wine).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define NAME "Tarvolen"
!define PUBLISHER "The Tarvolen developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ABORTWARNING
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Per-machine: the shortcut goes to every user's Start menu, the entry to the 64-bit machine registry.
!macro UseMachineScope
  SetRegView 64
  SetShellVarContext all
!macroend

; A running program cannot be replaced or removed; rather than leave half an installation, ask the
; user to close it (a silent run gives up, with status 2, having changed nothing).
!macro WaitUntilClosed FILE TITLE
  ${If} ${FileExists} "${FILE}"
    ${Do}
      ClearErrors
      FileOpen $0 "${FILE}" a
      ${IfNot} ${Errors}
        FileClose $0
        ${Break}
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TITLE} is running. Close it, then choose Retry." \
                 /SD IDCANCEL IDRETRY +2
      Abort "${TITLE} is running; nothing was changed."
    ${Loop}
  ${EndIf}
!macroend

!macro WaitUntilAllClosed
!ifdef PROGRAM
  !insertmacro WaitUntilClosed "$INSTDIR\Tarvolen.exe" "Tarvolen"
!endif
  !insertmacro WaitUntilClosed "$INSTDIR\tarvol.exe" "tarvol"
!macroend

Function .onInit
  !insertmacro UseMachineScope
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_OK|MB_ICONSTOP "Installing ${NAME} for all users needs administrator rights." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
  ; An update goes where the installed version is, unless another folder was asked for with /D.
  ${If} $INSTDIR == "$PROGRAMFILES64\${NAME}"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Install"
  !insertmacro WaitUntilAllClosed
  SetOutPath "$INSTDIR"
!ifdef PROGRAM
  File "${STAGE}\Tarvolen.exe"
!endif
  File "${STAGE}\tarvol.exe"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

!ifdef PROGRAM
  CreateShortcut "${SHORTCUT}" "$INSTDIR\Tarvolen.exe" "" "$INSTDIR\Tarvolen.exe" 0 \
                 SW_SHOWNORMAL "" "Edit translation dictionaries"
!endif

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
!ifdef PROGRAM
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tarvolen.exe,0"
!endif
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro UseMachineScope
FunctionEnd

; Removes what the installer put there, file by file: the folder itself goes only when nothing else
; is left in it, so a folder chosen by the user that holds other files keeps them.
Section "Uninstall"
  !insertmacro WaitUntilAllClosed
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
!ifdef PROGRAM
  Delete "$INSTDIR\Tarvolen.exe"
!endif
  Delete "$INSTDIR\tarvol.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
