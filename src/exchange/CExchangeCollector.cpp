// CExchangeCollector: dictionary texts, the entries a dictionary cannot hold, repeats and lost letters.
#include "exchange/CExchangeCollector.h"

#include "exchange/CExchangeText.h"

CExchangeCollector::CExchangeCollector(std::vector<CExchangeEntry>& rEntries, CExchangeReport& rReport)
    : m_entries(rEntries), m_report(rReport), m_slots(1024), m_nTaken(0)
{
}

BOOL CExchangeCollector::IsTaken(const CString& strSource, UINT nHash) const
{
    const size_t nMask = m_slots.size() - 1;
    for (size_t i = nHash & nMask;; i = (i + 1) & nMask)
    {
        const std::pair<UINT, UINT>& slot = m_slots[i];
        if (slot.second == 0)
            return FALSE;
        if (slot.first == nHash && m_entries[slot.second - 1].strSource == strSource)
            return TRUE;
    }
}

void CExchangeCollector::NoteTaken(UINT nHash, UINT nIndex)
{
    if ((m_nTaken + 1) * 2 > m_slots.size())
    {
        // Twice the size, the entries placed again.
        std::vector<std::pair<UINT, UINT>> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t nMask = m_slots.size() - 1;
        for (const auto& slot : old)
            if (slot.second != 0)
            {
                size_t i = slot.first & nMask;
                while (m_slots[i].second != 0)
                    i = (i + 1) & nMask;
                m_slots[i] = slot;
            }
    }
    const size_t nMask = m_slots.size() - 1;
    size_t i = nHash & nMask;
    while (m_slots[i].second != 0)
        i = (i + 1) & nMask;
    m_slots[i] = std::make_pair(nHash, nIndex + 1);
    m_nTaken++;
}

void CExchangeCollector::NoteUnfit(int nLine, LPCSTR lpszReason)
{
    m_report.nUnfit++;
    if (m_report.arrUnfit.size() < static_cast<size_t>(CExchangeReport::namedNotes))
        m_report.arrUnfit.push_back(CExchangeNote{ nLine, lpszReason });
}

BOOL CExchangeCollector::Add(const std::string& strSource, const std::string& strTranslation, int nLine,
                             BOOL bFinal, BOOL bSimplified)
{
    m_report.nEntries++;
    CExchangeEntry entry;
    entry.nLine = nLine;
    CLostCharacters sourceLost, translationLost;
    if (!CExchangeText::ToDictionaryText(strSource.data(), static_cast<int>(strSource.size()), entry.strSource,
                                         sourceLost))
        return FALSE;
    if (!strTranslation.empty() && !bFinal)
    {
        if (!CExchangeText::IsValidUtf8(strTranslation.data(), strTranslation.size()))
            return FALSE;
        m_report.nNotFinal++;
    }
    else if (!CExchangeText::ToDictionaryText(strTranslation.data(), static_cast<int>(strTranslation.size()),
                                              entry.strTranslation, translationLost))
        return FALSE;

    // A dictionary file drops an empty source text and one that starts like a comment or header line,
    // removes the leading blanks of a source text, and reads a translation starting with ';' as none.
    if (entry.strSource.IsEmpty())
    {
        NoteUnfit(nLine, "the source text is empty");
        return TRUE;
    }
    const char c = entry.strSource[0];
    if (c == '[' || c == ';')
    {
        NoteUnfit(nLine, c == '[' ? "the source text starts with '['" : "the source text starts with ';'");
        return TRUE;
    }
    if (c == ' ')
    {
        NoteUnfit(nLine, "the source text starts with a blank");
        return TRUE;
    }
    if (!entry.strTranslation.IsEmpty() && entry.strTranslation[0] == ';')
    {
        NoteUnfit(nLine, "the translation starts with ';'");
        return TRUE;
    }

    const UINT nHash = CMapStringToString::HashKey(entry.strSource, entry.strSource.GetLength());
    if (IsTaken(entry.strSource, nHash))
    {
        // Plural forms and contexts that collapse to one text: the first entry stands.
        if (bSimplified)
            m_report.nSimplified++;
        else
            m_report.nRepeated++;
        return TRUE;
    }
    if (bSimplified)
        m_report.nSimplified++;
    if (!sourceLost.IsEmpty() || !translationLost.IsEmpty())
    {
        m_report.nLossy++;
        if (!sourceLost.IsEmpty())
        {
            m_report.lost.push_back(sourceLost);
            entry.pSourceLost = &m_report.lost.back();
        }
        if (!translationLost.IsEmpty())
        {
            m_report.lost.push_back(translationLost);
            entry.pTranslationLost = &m_report.lost.back();
        }
    }
    m_report.nTaken++;
    m_report.nTranslated += !entry.strTranslation.IsEmpty();
    m_entries.push_back(std::move(entry));
    NoteTaken(nHash, static_cast<UINT>(m_entries.size() - 1));
    return TRUE;
}
