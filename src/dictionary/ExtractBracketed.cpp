// ExtractBracketed: the text between a line's leading '[' and its last ']'.
#include "dictionary/ExtractBracketed.h"

#include <cstring>

CString ExtractBracketed(LPCSTR line)
{
    if (line == NULL || line[0] != '[')
        return CString();
    const char* close = strrchr(line + 1, ']');
    if (close == NULL)
        return CString();
    return CString(line + 1, static_cast<int>(close - (line + 1)));
}
