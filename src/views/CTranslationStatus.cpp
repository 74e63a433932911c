// CTranslationStatus: the counts pane's text, and the check of a committed translation in the message pane.
#include "views/CTranslationStatus.h"

#include "check/CProblemIndex.h"
#include "check/CTranslationCheck.h"
#include "dictionary/CDictionary.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"
#include "views/CProblemMarks.h"

// Builds the status bar's texts and keeps track of two messages in the frame's message pane: the
// problems of a committed translation and the notice of a text not stored. Each is remembered by
// its exact text, and the idle text is put back only while the pane still shows that text, so
// another prompt is not wiped. The problem message also remembers its entry and source text, so
// that OnRowsChanged can find the entry again after positions change.
CTranslationStatus::CTranslationStatus() : m_nEntry(-1), m_pIndex(NULL) {}

CString CTranslationStatus::FormatCounts(const CDictionary& dict)
{
    CString strText;
    strText.Format("%d entries, %d untranslated", dict.GetCount(), dict.GetUntranslatedCount());
    return strText;
}

void CTranslationStatus::UpdateCountsPane(CCmdUI* pCmdUI, const CDictionary* pDict)
{
    // The temporary CString from FormatCounts lives until the end of this statement, so the
    // pointer is valid throughout SetText.
    if (pCmdUI != NULL)
        pCmdUI->SetText(pDict != NULL ? static_cast<LPCSTR>(FormatCounts(*pDict)) : "");
}

CString CTranslationStatus::DescribeError(const CDictionary& dict, int nEntry, int nRow)
{
    if (nEntry < 0 || nEntry >= dict.GetCount())
        return CString();
    CString strError;
    if (!CTranslationCheck::FindError(dict.GetSource(nEntry), dict.GetTranslation(nEntry), strError))
        return CString();
    CString strMessage;
    // Rows count from 0 here and from 1 on screen: nRow 11 gives "Row 12: ".
    strMessage.Format("Row %d: ", nRow + 1);
    return strMessage + strError;
}

CString CTranslationStatus::Describe(const CDictionary& dict, int nEntry, int nRow) const
{
    // Without an index, or for an entry it gives no full-list row, the message falls back to the
    // first error and the caller's nRow; otherwise nRow is ignored.
    if (m_pIndex == NULL || nEntry < 0 || nEntry >= dict.GetCount() || m_pIndex->GetFullRow(nEntry) < 0)
        return DescribeError(dict, nEntry, nRow);
    return CProblemMarks::DescribeProblems(dict, *m_pIndex, nEntry, m_pIndex->GetFullRow(nEntry) + 1);
}

CWideString CTranslationStatus::DescribeNotStored(int nRow, LPCSTR lpszProperty, const CWideString& strReason)
{
    CString strWhere;
    if (lpszProperty != NULL)
        strWhere = lpszProperty;
    else
        strWhere.Format("Row %d", nRow + 1);
    CWideString strMessage = AnsiToWide(strWhere) + L": " + strReason;
    return strMessage + (lpszProperty != NULL ? L"; the property was not stored" : L"; the translation was not stored");
}

void CTranslationStatus::OnNotStored(CFrameWnd* pFrame, const CWideString& strMessage)
{
    m_strNotStored = strMessage;
    if (pFrame != NULL)
        pFrame->SetMessageText(strMessage.c_str());
}

void CTranslationStatus::OnStored(CFrameWnd* pFrame)
{
    // Compared as wide text, since the reason may name characters the ANSI code page cannot hold.
    if (!m_strNotStored.empty() && pFrame != NULL && pFrame->GetMessageTextW() == m_strNotStored)
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    m_strNotStored.clear();
}

void CTranslationStatus::OnCommitted(CFrameWnd* pFrame, const CDictionary& dict, int nEntry, int nRow)
{
    CString strMessage = Describe(dict, nEntry, nRow);
    if (strMessage.IsEmpty()) {
        // A faultless commit of entry 5 leaves a message about entry 3 standing.
        if (nEntry == m_nEntry)
            TakeBack(pFrame);
        return;
    }
    m_strShown = strMessage;
    m_nEntry = nEntry;
    m_strSource = CString(dict.GetSource(nEntry));
    if (pFrame != NULL)
        pFrame->SetMessageText(strMessage);
}

void CTranslationStatus::OnRowsChanged(CFrameWnd* pFrame, const CDictionary* pDict)
{
    OnStored(pFrame);   // a not-stored message names a row that may show another entry now
    if (m_strShown.IsEmpty())
        return;
    if (pFrame == NULL || pDict == NULL || pFrame->GetMessageText() != m_strShown) {
        TakeBack(pFrame);   // a prompt has replaced it already
        return;
    }
    // One pass over the rows, only while a message is shown.
    CString strMessage;
    const UINT* pOrder = pDict->GetRowOrder();
    for (int nRow = 0; nRow < pDict->GetShownCount(); ++nRow) {
        // The order maps rows to entries: with {4, 0, 2}, row 0 shows entry 4.
        int nEntry = static_cast<int>(pOrder[nRow]);
        if (nEntry < pDict->GetCount() && pDict->GetSource(nEntry) == m_strSource) {
            strMessage = Describe(*pDict, nEntry, nRow);
            // The position is refreshed too, because OnCommitted compares it to decide whether to
            // take the message back.
            m_nEntry = nEntry;
            break;
        }
    }
    // Empty both when no row shows the source text and when its translation has no problem left.
    if (strMessage.IsEmpty()) {
        TakeBack(pFrame);
        return;
    }
    m_strShown = strMessage;
    pFrame->SetMessageText(strMessage);
}

void CTranslationStatus::TakeBack(CFrameWnd* pFrame)
{
    // The pane must be compared before m_strShown is emptied below.
    if (!m_strShown.IsEmpty() && pFrame != NULL && pFrame->GetMessageText() == m_strShown)
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    m_strShown.Empty();
    m_strSource.Empty();
    m_nEntry = -1;
}
