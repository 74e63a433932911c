// CTranslationStatus: the counts pane's text, and the check of a committed translation in the message pane.
#include "views/CTranslationStatus.h"

#include "check/CTranslationCheck.h"
#include "dictionary/CDictionary.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"

CTranslationStatus::CTranslationStatus() : m_nEntry(-1) {}

CString CTranslationStatus::FormatCounts(const CDictionary& dict)
{
    CString strText;
    strText.Format("%d entries, %d untranslated", dict.m_nCount, dict.GetUntranslatedCount());
    return strText;
}

void CTranslationStatus::UpdateCountsPane(CCmdUI* pCmdUI, const CDictionary* pDict)
{
    if (pCmdUI != NULL)
        pCmdUI->SetText(pDict != NULL ? static_cast<LPCSTR>(FormatCounts(*pDict)) : "");
}

CString CTranslationStatus::DescribeError(const CDictionary& dict, int nEntry, int nRow)
{
    if (nEntry < 0 || nEntry >= dict.m_nCount)
        return CString();
    CString strError;
    if (!CTranslationCheck::FindError(dict.m_arrSource[nEntry], dict.m_arrTranslation[nEntry], strError))
        return CString();
    CString strMessage;
    strMessage.Format("Row %d: ", nRow + 1);
    return strMessage + strError;
}

void CTranslationStatus::OnCommitted(CFrameWnd* pFrame, const CDictionary& dict, int nEntry, int nRow)
{
    CString strMessage = DescribeError(dict, nEntry, nRow);
    if (strMessage.IsEmpty()) {
        if (nEntry == m_nEntry)
            TakeBack(pFrame);
        return;
    }
    m_strShown = strMessage;
    m_nEntry = nEntry;
    if (pFrame != NULL)
        pFrame->SetMessageText(strMessage);
}

void CTranslationStatus::OnRowsChanged(CFrameWnd* pFrame)
{
    TakeBack(pFrame);
}

void CTranslationStatus::TakeBack(CFrameWnd* pFrame)
{
    if (!m_strShown.IsEmpty() && pFrame != NULL && pFrame->GetMessageText() == m_strShown)
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    m_strShown.Empty();
    m_nEntry = -1;
}
