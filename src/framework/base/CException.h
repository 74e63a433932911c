// CException: the base of the framework's error records (filled in and returned, never thrown).
#pragma once

#include "framework/base/CObject.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException();                            // not deleted by Delete (a record on the stack)
    explicit CException(BOOL bAutoDelete);   // TRUE: a heap record that Delete frees
    ~CException() override;

    // Writes a description of the error into lpszError (at most nMaxError bytes with the NUL).
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL);
    void Delete();

protected:
    BOOL m_bAutoDelete;
};
