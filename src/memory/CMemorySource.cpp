// CMemorySource: the entries of one memory file in one buffer, their token ids, and postings of each token
// sorted by the entries' token counts, so that a query looks only at entries of a length that can match.
#include "memory/CMemorySource.h"

#include "memory/CMemoryText.h"
#include "memory/MemoryIndexing.h"

#include <string.h>

#include <string>

using namespace MemoryIndexing;

class CMemorySource::CImpl
{
public:
    struct CEntry
    {
        size_t nText;       // offset of the source text in m_strText; the translation follows its NUL
        UINT nSourceLength; // bytes of the source text
        int nLine;          // line of the source text in its file, from 1
    };

    CImpl() : m_bBuilt(FALSE), m_nRepeatMask(0) { m_arrTokenStart.push_back(0); }

    UINT TokenCount(UINT nEntry) const { return m_arrTokenStart[nEntry + 1] - m_arrTokenStart[nEntry]; }
    const UINT* TokensOf(UINT nEntry) const { return m_arrTokens.data() + m_arrTokenStart[nEntry]; }
    UINT Frequency(UINT nId) const { return m_arrPostingStart[nId + 1] - m_arrPostingStart[nId]; }

    // The entry whose source text this is, or -1; a slot of m_arrRepeat for it in rnSlot.
    int FindSource(const char* pSource, int nSource, UINT nHash, UINT& rnSlot) const
    {
        for (UINT i = nHash & m_nRepeatMask;; i = (i + 1) & m_nRepeatMask)
        {
            const UINT nSlot = m_arrRepeat[i];
            if (nSlot == 0)
            {
                rnSlot = i;
                return -1;
            }
            const CEntry& entry = m_arrEntries[nSlot - 1];
            if (entry.nSourceLength == static_cast<UINT>(nSource) &&
                memcmp(m_strText.data() + entry.nText, pSource, nSource) == 0)
            {
                rnSlot = i;
                return static_cast<int>(nSlot - 1);
            }
        }
    }
    void GrowRepeat()
    {
        const size_t nSize = m_arrRepeat.empty() ? 4096 : m_arrRepeat.size() * 2;
        m_arrRepeat.assign(nSize, 0);
        m_nRepeatMask = static_cast<UINT>(nSize - 1);
        for (size_t e = 0; e < m_arrEntries.size(); ++e)
        {
            const CEntry& entry = m_arrEntries[e];
            UINT i = HashKey(m_strText.data() + entry.nText, entry.nSourceLength) & m_nRepeatMask;
            while (m_arrRepeat[i] != 0)
                i = (i + 1) & m_nRepeatMask;
            m_arrRepeat[i] = static_cast<UINT>(e + 1);
        }
    }

    std::string m_strName;
    BOOL m_bBuilt;
    std::string m_strText;            // every entry's source text and translation, each ending in a NUL
    std::vector<CEntry> m_arrEntries; // in the order first added
    std::vector<UINT> m_arrTokens;    // every entry's token ids, entry after entry
    std::vector<UINT> m_arrTokenStart; // where each entry's ids begin, and one more for the end
    CTokenVocabulary m_vocabulary;
    std::vector<UINT> m_arrPostings;     // for each token id, the entries holding it, by token count then entry
    std::vector<UINT> m_arrPostingStart; // where each id's postings begin, and one more for the end
    std::vector<UINT> m_arrRepeat;       // while adding: entry + 1 by the hash of its source text, 0 free
    UINT m_nRepeatMask;
    std::string m_strScratch;
};

CMemorySource::CMemorySource() : m_pImpl(new CImpl) {}

CMemorySource::~CMemorySource() {}

void CMemorySource::SetName(LPCSTR lpszName) { m_pImpl->m_strName = lpszName != NULL ? lpszName : ""; }

LPCSTR CMemorySource::GetName() const { return m_pImpl->m_strName.c_str(); }

void CMemorySource::AddEntry(const char* pSource, int nSource, const char* pTranslation, int nTranslation, int nLine)
{
    CImpl& d = *m_pImpl;
    if (d.m_bBuilt || nSource <= 0 || nTranslation <= 0)
        return;
    if ((d.m_arrEntries.size() + 1) * 2 > d.m_arrRepeat.size())
        d.GrowRepeat();
    UINT nSlot;
    const int nPresent = d.FindSource(pSource, nSource, HashKey(pSource, nSource), nSlot);
    CImpl::CEntry entry;
    entry.nText = d.m_strText.size();
    entry.nSourceLength = static_cast<UINT>(nSource);
    entry.nLine = nLine;
    d.m_strText.append(pSource, nSource);
    d.m_strText.push_back('\0');
    d.m_strText.append(pTranslation, nTranslation);
    d.m_strText.push_back('\0');
    if (nPresent >= 0)
    {
        d.m_arrEntries[nPresent] = entry; // the later block wins; its source's tokens are the same
        return;
    }
    d.m_arrRepeat[nSlot] = static_cast<UINT>(d.m_arrEntries.size() + 1);
    d.m_arrEntries.push_back(entry);
    ForEachToken(pSource, nSource, d.m_strScratch, [&](const char* pKey, int nKey, int, int) {
        d.m_arrTokens.push_back(d.m_vocabulary.Intern(pKey, nKey));
    });
    d.m_arrTokenStart.push_back(static_cast<UINT>(d.m_arrTokens.size()));
}

void CMemorySource::Build()
{
    CImpl& d = *m_pImpl;
    if (d.m_bBuilt)
        return;
    d.m_bBuilt = TRUE;
    std::vector<UINT>().swap(d.m_arrRepeat);
    const UINT nEntries = static_cast<UINT>(d.m_arrEntries.size());
    const UINT nIds = static_cast<UINT>(d.m_vocabulary.GetCount());

    // Each entry counts once per distinct token; m_arrPostingStart first holds the counts.
    std::vector<UINT> arrSeen(nIds, 0xFFFFFFFFu);
    d.m_arrPostingStart.assign(nIds + 1, 0);
    UINT nLongest = 0;
    for (UINT e = 0; e < nEntries; ++e)
    {
        const UINT* pIds = d.TokensOf(e);
        const UINT n = d.TokenCount(e);
        nLongest = std::max(nLongest, n);
        for (UINT i = 0; i < n; ++i)
            if (arrSeen[pIds[i]] != e)
            {
                arrSeen[pIds[i]] = e;
                d.m_arrPostingStart[pIds[i] + 1]++;
            }
    }
    for (UINT nId = 0; nId < nIds; ++nId)
        d.m_arrPostingStart[nId + 1] += d.m_arrPostingStart[nId];

    // The entries by token count (a counting sort, stable), then each into its tokens' postings.
    std::vector<UINT> arrByLength(nLongest + 2, 0);
    for (UINT e = 0; e < nEntries; ++e)
        arrByLength[d.TokenCount(e) + 1]++;
    for (UINT n = 0; n <= nLongest; ++n)
        arrByLength[n + 1] += arrByLength[n];
    std::vector<UINT> arrOrder(nEntries);
    for (UINT e = 0; e < nEntries; ++e)
        arrOrder[arrByLength[d.TokenCount(e)]++] = e;
    std::vector<UINT>().swap(arrByLength);

    d.m_arrPostings.resize(d.m_arrPostingStart[nIds]);
    std::vector<UINT> arrFill(d.m_arrPostingStart.begin(), d.m_arrPostingStart.end() - 1);
    std::fill(arrSeen.begin(), arrSeen.end(), 0xFFFFFFFFu);
    for (UINT e : arrOrder)
    {
        const UINT* pIds = d.TokensOf(e);
        const UINT n = d.TokenCount(e);
        for (UINT i = 0; i < n; ++i)
            if (arrSeen[pIds[i]] != e)
            {
                arrSeen[pIds[i]] = e;
                d.m_arrPostings[arrFill[pIds[i]]++] = e;
            }
    }
    d.m_strText.shrink_to_fit();
    d.m_arrEntries.shrink_to_fit();
    d.m_arrTokens.shrink_to_fit();
    d.m_arrTokenStart.shrink_to_fit();
    d.m_vocabulary.Shrink();
    std::string().swap(d.m_strScratch);
}

BOOL CMemorySource::IsBuilt() const { return m_pImpl->m_bBuilt; }

void CMemorySource::Clear()
{
    const std::string strName = m_pImpl->m_strName;
    m_pImpl.reset(new CImpl);
    m_pImpl->m_strName = strName;
}

int CMemorySource::GetCount() const { return static_cast<int>(m_pImpl->m_arrEntries.size()); }

LPCSTR CMemorySource::GetSource(int nEntry) const
{
    return m_pImpl->m_strText.data() + m_pImpl->m_arrEntries[nEntry].nText;
}

LPCSTR CMemorySource::GetTranslation(int nEntry) const
{
    const CImpl::CEntry& entry = m_pImpl->m_arrEntries[nEntry];
    return m_pImpl->m_strText.data() + entry.nText + entry.nSourceLength + 1;
}

int CMemorySource::GetLine(int nEntry) const { return m_pImpl->m_arrEntries[nEntry].nLine; }

void CMemorySource::Find(LPCSTR lpszText, int nThreshold, std::vector<CMemoryHit>& rHits) const
{
    const CImpl& d = *m_pImpl;
    if (!d.m_bBuilt || lpszText == NULL)
        return;
    nThreshold = std::max(0, std::min(100, nThreshold));
    CQueryPlan plan;
    std::string strScratch;
    ForEachToken(lpszText, static_cast<int>(strlen(lpszText)), strScratch,
                 [&](const char* pKey, int nKey, int, int) { plan.arrIds.push_back(d.m_vocabulary.Find(pKey, nKey)); });
    const int nQuery = static_cast<int>(plan.arrIds.size());
    if (nQuery == 0)
        return;
    PlanQuery(plan, nThreshold, [&](UINT nId) { return d.Frequency(nId); });

    auto check = [&](UINT e) {
        const int nEntry = static_cast<int>(d.TokenCount(e));
        const int nLonger = std::max(nQuery, nEntry);
        const int nMax = CMemoryText::MaxDistance(nLonger, nThreshold);
        const int nDistance = BoundedDistance(plan.arrIds.data(), nQuery, d.TokensOf(e), nEntry, nMax);
        if (nDistance <= nMax)
            rHits.push_back(CMemoryHit{ CMemoryText::ScoreOf(nDistance, nLonger), static_cast<int>(e) });
    };
    if (plan.bScanAll)
    {
        for (UINT e = 0; e < d.m_arrEntries.size(); ++e)
            check(e);
        return;
    }

    // The postings of each probe token whose entries have an admissible token count.
    std::vector<UINT> arrCandidates;
    auto countOf = [&](UINT e) { return static_cast<int>(d.TokenCount(e)); };
    for (UINT nId : plan.arrProbe)
    {
        const UINT* pBegin = d.m_arrPostings.data() + d.m_arrPostingStart[nId];
        const UINT* pEnd = d.m_arrPostings.data() + d.m_arrPostingStart[nId + 1];
        const UINT* pLo = std::lower_bound(pBegin, pEnd, plan.nMinTokens,
                                           [&](UINT e, int n) { return countOf(e) < n; });
        const UINT* pHi = std::upper_bound(pLo, pEnd, plan.nMaxTokens,
                                           [&](int n, UINT e) { return n < countOf(e); });
        if (plan.arrProbe.size() == 1)
        {
            for (const UINT* p = pLo; p < pHi; ++p)
                check(*p);
            return;
        }
        arrCandidates.insert(arrCandidates.end(), pLo, pHi);
    }
    std::sort(arrCandidates.begin(), arrCandidates.end());
    arrCandidates.erase(std::unique(arrCandidates.begin(), arrCandidates.end()), arrCandidates.end());
    for (UINT e : arrCandidates)
        check(e);
}

size_t CMemorySource::GetMemoryBytes() const
{
    const CImpl& d = *m_pImpl;
    return sizeof(CImpl) + d.m_strName.capacity() + d.m_strText.capacity() +
           d.m_arrEntries.capacity() * sizeof(CImpl::CEntry) +
           (d.m_arrTokens.capacity() + d.m_arrTokenStart.capacity() + d.m_arrPostings.capacity() +
            d.m_arrPostingStart.capacity() + d.m_arrRepeat.capacity()) * sizeof(UINT) +
           d.m_vocabulary.GetMemoryBytes();
}
