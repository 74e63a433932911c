// A font description (LOGFONT) stored in a profile section as 14 keys.
#include "settings/ProfileFont.h"

#include <cstring>

#include "settings/Profile.h"

// Maps a LOGFONT to separate named keys and back through the profile functions, so one pair of
// functions serves both an INI file and the application profile. Height doubles as the mark that a
// font is stored: the reader gives up at 0 and the writer refuses 0, so both sides must keep
// treating it that way.
BOOL ReadProfileFont(LPCSTR file, LPCSTR section, LOGFONT* lf)
{
    if (lf == NULL)
        return FALSE;
    lf->lfHeight = ProfileGetInt(section, "Height", 0, file);
    if (lf->lfHeight == 0)
        return FALSE;
    lf->lfWidth = ProfileGetInt(section, "Width", 0, file);
    lf->lfEscapement = ProfileGetInt(section, "Escapement", 0, file);
    lf->lfOrientation = ProfileGetInt(section, "Orientation", 0, file);
    lf->lfWeight = ProfileGetInt(section, "Weight", 0, file);
    // The cast keeps the low 8 bits of the stored number: 300 in the profile becomes 44.
    lf->lfItalic = static_cast<BYTE>(ProfileGetInt(section, "Italic", 0, file));
    lf->lfUnderline = static_cast<BYTE>(ProfileGetInt(section, "Underline", 0, file));
    lf->lfStrikeOut = static_cast<BYTE>(ProfileGetInt(section, "StrikeOut", 0, file));
    lf->lfCharSet = static_cast<BYTE>(ProfileGetInt(section, "CharSet", 0, file));
    lf->lfOutPrecision = static_cast<BYTE>(ProfileGetInt(section, "OutPrecision", 0, file));
    lf->lfClipPrecision = static_cast<BYTE>(ProfileGetInt(section, "ClipPrecision", 0, file));
    lf->lfQuality = static_cast<BYTE>(ProfileGetInt(section, "Quality", 0, file));
    lf->lfPitchAndFamily = static_cast<BYTE>(ProfileGetInt(section, "PitchAndFamily", 0, file));
    CString face = ProfileGetString(section, "FaceName", "System", file);
    // strncpy writes no terminating zero when the name has 32 or more characters, so the last byte
    // is set separately.
    strncpy(lf->lfFaceName, face, LF_FACESIZE);
    lf->lfFaceName[LF_FACESIZE - 1] = '\0';
    return TRUE;
}

void WriteProfileFont(LPCSTR file, LPCSTR section, const LOGFONT* lf)
{
    // Returning here deletes nothing: a font already stored in the section remains and is found by
    // the next read.
    if (lf == NULL || lf->lfHeight == 0)
        return;
    ProfileWriteInt(section, "Height", lf->lfHeight, file);
    ProfileWriteInt(section, "Width", lf->lfWidth, file);
    ProfileWriteInt(section, "Escapement", lf->lfEscapement, file);
    ProfileWriteInt(section, "Orientation", lf->lfOrientation, file);
    ProfileWriteInt(section, "Weight", lf->lfWeight, file);
    ProfileWriteInt(section, "Italic", lf->lfItalic, file);
    ProfileWriteInt(section, "Underline", lf->lfUnderline, file);
    ProfileWriteInt(section, "StrikeOut", lf->lfStrikeOut, file);
    ProfileWriteInt(section, "CharSet", lf->lfCharSet, file);
    ProfileWriteInt(section, "OutPrecision", lf->lfOutPrecision, file);
    ProfileWriteInt(section, "ClipPrecision", lf->lfClipPrecision, file);
    ProfileWriteInt(section, "Quality", lf->lfQuality, file);
    ProfileWriteInt(section, "PitchAndFamily", lf->lfPitchAndFamily, file);
    // The stored face name need not end in a zero within its 32 bytes.
    CString face(lf->lfFaceName, static_cast<int>(strnlen(lf->lfFaceName, LF_FACESIZE)));
    ProfileWriteString(section, "FaceName", face, file);
}
