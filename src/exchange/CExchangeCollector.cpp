// CExchangeCollector: dictionary texts, the entries a dictionary cannot hold, repeats and lost letters.
#include "exchange/CExchangeCollector.h"

#include "exchange/CExchangeText.h"
#include "exchange/ExchangeThreads.h"

#include <stdint.h>
#include <thread>

// Entries pass through two halves. Convert turns the UTF-8 texts into dictionary text and judges
// them without touching the collector; TakeOne then counts each candidate in file order, drops the
// unfit and the repeated, and appends the rest to the caller's vector. Add queues candidates and
// hands them over in batches, while TakeParts does the second half for whole parts on several
// threads. The slot table refers to taken entries by their index in m_entries, so that vector must
// not be reordered or shortened between calls. Both references must outlive the collector, whose
// destructor still writes through them.
CExchangeCollector::CExchangeCollector(std::vector<CExchangeEntry>& rEntries, CExchangeReport& rReport)
    : m_entries(rEntries), m_report(rReport), m_slots(1024), m_nTaken(0)
{
}

// Linear probing from the hash's home slot up to the first empty one. The full hash is compared
// first, so texts are compared just where the hashes agree.
BOOL CExchangeCollector::IsTaken(const CString& strSource, UINT nHash) const
{
    const size_t nMask = m_slots.size() - 1;
    for (size_t i = nHash & nMask;; i = (i + 1) & nMask)
    {
        const std::pair<UINT, UINT>& slot = m_slots[i];
        // The loop has no other way out for a new text: it relies on Reserve keeping at least half
        // of the slots empty.
        if (slot.second == 0)
            return FALSE;
        if (slot.first == nHash && m_entries[slot.second - 1].strSource == strSource)
            return TRUE;
    }
}

namespace
{
// The filled slots of an open-addressing table of (hash, index + 1) placed again in one of nSize slots.
void Resize(std::vector<std::pair<UINT, UINT>>& rSlots, size_t nSize)
{
    // The new slots start as (0, 0), which is the mark for empty; after the swap this vector holds
    // the former slots. nSize must be a power of two, for the mask below, and larger than the
    // number of filled slots, or the probing would not end.
    std::vector<std::pair<UINT, UINT>> old(nSize);
    old.swap(rSlots);
    const size_t nMask = rSlots.size() - 1;
    for (const auto& slot : old)
        if (slot.second != 0)
        {
            size_t i = slot.first & nMask;
            // No texts are compared here, because the entries in a table are already known to
            // differ.
            while (rSlots[i].second != 0)
                i = (i + 1) & nMask;
            rSlots[i] = slot;
        }
}
} // namespace

void CExchangeCollector::Reserve(size_t nMore)
{
    size_t nSize = m_slots.size();
    // Keeps the table at most half full, counting one slot to spare. With 1024 slots, 511 entries
    // still fit (512 * 2 = 1024); the 512th makes it 2048.
    while ((m_nTaken + nMore + 1) * 2 > nSize)
        nSize *= 2;
    if (nSize != m_slots.size())
        Resize(m_slots, nSize);
}

// The caller must have found by IsTaken that the text is new; a second slot for the same text
// would just take up room.
void CExchangeCollector::NoteTaken(UINT nHash, UINT nIndex)
{
    Reserve(1);
    // Read after Reserve, which may have put a larger table in place.
    const size_t nMask = m_slots.size() - 1;
    size_t i = nHash & nMask;
    while (m_slots[i].second != 0)
        i = (i + 1) & nMask;
    m_slots[i] = std::make_pair(nHash, nIndex + 1);
    m_nTaken++;
}

void CExchangeCollector::NoteUnfit(int nLine, LPCSTR lpszReason)
{
    // The count covers every call, the list just the first ones: after 50 calls nUnfit is 50 and
    // arrUnfit holds 20.
    m_report.nUnfit++;
    if (m_report.arrUnfit.size() < static_cast<size_t>(CExchangeReport::namedNotes))
        m_report.arrUnfit.push_back(CExchangeNote{ nLine, lpszReason });
}

LPCSTR CExchangeCandidate::Reason(int nFit)
{
    switch (nFit)
    {
    case emptySource: return "the source text is empty";
    case sourceBracket: return "the source text starts with '['";
    case sourceSemicolon: return "the source text starts with ';'";
    case sourceBlank: return "the source text starts with a blank";
    case translationSemicolon: return "the translation starts with ';'";
    default: return "";
    }
}

// Writes to rCandidate alone, which is reset first, so one object can be used again. After FALSE
// the candidate is half filled and must be dropped. An entry that is merely unfit returns TRUE
// with its reason in nFit, since it does not make the file invalid.
BOOL CExchangeCollector::Convert(const std::string& strSource, const std::string& strTranslation, int nLine,
                                 BOOL bFinal, BOOL bSimplified, CExchangeCandidate& rCandidate)
{
    CExchangeEntry& entry = rCandidate.entry;
    entry = CExchangeEntry();
    entry.nLine = nLine;
    rCandidate.nHash = 0;
    rCandidate.nFit = CExchangeCandidate::fitting;
    rCandidate.bSimplified = bSimplified ? 1 : 0;
    rCandidate.bNotFinal = 0;
    rCandidate.pLost.reset();
    CLostCharacters sourceLost, translationLost;
    if (!CExchangeText::ToDictionaryText(strSource.data(), static_cast<int>(strSource.size()), entry.strSource,
                                         sourceLost))
        return FALSE;
    if (!strTranslation.empty() && !bFinal)
    {
        // The text is left out but still checked, so broken UTF-8 is refused here as it is in a
        // final translation. The entry keeps an empty translation and later counts as
        // untranslated.
        if (!CExchangeText::IsValidUtf8(strTranslation.data(), strTranslation.size()))
            return FALSE;
        rCandidate.bNotFinal = 1;
    }
    else if (!CExchangeText::ToDictionaryText(strTranslation.data(), static_cast<int>(strTranslation.size()),
                                              entry.strTranslation, translationLost))
        return FALSE;

    // A dictionary file drops an empty source text and one that starts like a comment or header line,
    // removes the leading blanks of a source text, and reads a translation starting with ';' as none.
    if (entry.strSource.IsEmpty())
        rCandidate.nFit = CExchangeCandidate::emptySource;
    else if (entry.strSource[0] == '[')
        rCandidate.nFit = CExchangeCandidate::sourceBracket;
    else if (entry.strSource[0] == ';')
        rCandidate.nFit = CExchangeCandidate::sourceSemicolon;
    else if (entry.strSource[0] == ' ')
        rCandidate.nFit = CExchangeCandidate::sourceBlank;
    else if (!entry.strTranslation.IsEmpty() && entry.strTranslation[0] == ';')
        rCandidate.nFit = CExchangeCandidate::translationSemicolon;
    if (rCandidate.nFit != CExchangeCandidate::fitting)
        return TRUE;
    // Unfit entries have returned above with hash 0 and without their lost letters, as neither is
    // needed for an entry that is passed over.
    rCandidate.nHash = CMapStringToString::HashKey(entry.strSource, entry.strSource.GetLength());
    if (!sourceLost.IsEmpty() || !translationLost.IsEmpty())
    {
        // Allocated just for entries that lost letters, so the others carry no more than a null
        // pointer through the queue.
        rCandidate.pLost.reset(new std::pair<CLostCharacters, CLostCharacters>());
        rCandidate.pLost->first = std::move(sourceLost);
        rCandidate.pLost->second = std::move(translationLost);
    }
    return TRUE;
}

// Converts straight into the queue's last element. Entries and report lag behind by up to a batch
// until Flush runs, so neither is complete before that.
BOOL CExchangeCollector::Add(const std::string& strSource, const std::string& strTranslation, int nLine,
                             BOOL bFinal, BOOL bSimplified)
{
    const size_t kBatch = 4096;
    if (m_pending.capacity() < kBatch)
        m_pending.reserve(kBatch);
    m_pending.emplace_back();
    if (!Convert(strSource, strTranslation, nLine, bFinal, bSimplified, m_pending.back()))
    {
        // The half-converted candidate goes, those before it are taken, and the failing entry is
        // counted too. nEntries therefore gives the number of entries up to and including the one
        // with the broken text.
        m_pending.pop_back();
        Flush();
        m_report.nEntries++;
        return FALSE;
    }
    if (m_pending.size() >= kBatch)
        Flush();
    return TRUE;
}

void CExchangeCollector::Flush()
{
    // Add was given lines of the whole file, so there is no offset to add.
    if (!m_pending.empty())
        Take(m_pending, 0);
}

CExchangeCollector::~CExchangeCollector()
{
    Flush();
}

void CExchangeCollector::Take(std::vector<CExchangeCandidate>& candidates, int nLineOffset)
{
    // Room for the whole batch at once: no resize happens inside the loop, so the mask and the
    // slots asked for ahead stay right.
    Reserve(candidates.size());
    const size_t nMask = m_slots.size() - 1;
    const size_t kAhead = 16; // the table's slot of a source this many entries ahead is asked for
    for (size_t i = 0; i < candidates.size(); i++)
    {
        // Just a hint to the processor: at i = 0 the slot of candidate 16 is fetched. Unfit
        // candidates have hash 0 and ask for slot 0, which does no harm.
        if (i + kAhead < candidates.size())
            __builtin_prefetch(&m_slots[candidates[i + kAhead].nHash & nMask]);
        CExchangeCandidate& candidate = candidates[i];
        // Must come before TakeOne, which copies the line into the notes on unfit entries.
        candidate.entry.nLine += nLineOffset;
        TakeOne(candidate);
    }
    candidates.clear();
}

// The order of the steps decides the counts: an unfit entry counts in nEntries, nNotFinal and
// nUnfit, but not as simplified, repeated or lossy. TakeParts counts by the same rules and has to
// be changed along with this.
void CExchangeCollector::TakeOne(CExchangeCandidate& candidate)
{
    m_report.nEntries++;
    m_report.nNotFinal += candidate.bNotFinal;
    CExchangeEntry& entry = candidate.entry;
    if (candidate.nFit != CExchangeCandidate::fitting)
    {
        NoteUnfit(entry.nLine, CExchangeCandidate::Reason(candidate.nFit));
        return;
    }
    const UINT nHash = candidate.nHash;
    // Just the source text is compared. The first entry stands even when it has no translation and
    // a later one does.
    if (IsTaken(entry.strSource, nHash))
    {
        // Plural forms and contexts that collapse to one text: the first entry stands.
        if (candidate.bSimplified)
            m_report.nSimplified++;
        else
            m_report.nRepeated++;
        return;
    }
    if (candidate.bSimplified)
        m_report.nSimplified++;
    if (candidate.pLost)
    {
        m_report.nLossy++;
        if (!candidate.pLost->first.IsEmpty())
        {
            // The list is a deque, where push_back leaves the addresses of earlier elements valid;
            // in a vector the pointers handed out before would dangle once it grew.
            m_report.lost.push_back(candidate.pLost->first);
            entry.pSourceLost = &m_report.lost.back();
        }
        if (!candidate.pLost->second.IsEmpty())
        {
            m_report.lost.push_back(candidate.pLost->second);
            entry.pTranslationLost = &m_report.lost.back();
        }
    }
    m_report.nTaken++;
    m_report.nTranslated += !entry.strTranslation.IsEmpty();
    m_entries.push_back(std::move(entry));
    // Comes after the push_back, since the slot needs the entry's final index and IsTaken reads
    // the text through it.
    NoteTaken(nHash, static_cast<UINT>(m_entries.size() - 1));
}

// Gives the same entries, order and counts as Take called on each part in turn. The threaded way
// finds repeats first, then counts, then moves the entries to places worked out from the counts.
void CExchangeCollector::TakeParts(std::vector<std::vector<CExchangeCandidate>>& parts,
                                   const std::vector<int>& lineOffsets)
{
    // Entries still queued come before the parts, and once taken they make m_entries non-empty,
    // which selects the plain way below.
    Flush();
    size_t nAll = 0;
    for (const auto& part : parts)
        nAll += part.size();
    const unsigned nThreads = exchange_detail::ThreadCount(nAll, 50000);
    // The threaded way writes m_entries from index 0 and starts with empty tables, so nothing may
    // have been taken before. It also packs the part number into four bits: with 16 parts, the
    // last index of part 15 plus 1 would wrap to 0, the mark of an empty slot.
    if (nThreads < 2 || m_nTaken != 0 || !m_entries.empty() || parts.size() >= 16)
    {
        for (size_t k = 0; k < parts.size(); k++)
            Take(parts[k], lineOffsets[k]);
        return;
    }
    const size_t nParts = parts.size();
    // Hashes have 32 bits, so no real one can equal this 64-bit value.
    const uint64_t kUnfit = ~uint64_t(0);

    // Each part's source hashes side by side (kUnfit for what is not taken anyway).
    std::vector<std::vector<uint64_t>> hashes(nParts);
    // A byte for each entry and not the packed bits of vector<bool>, because several threads write
    // to neighbouring entries of one part at the same time.
    std::vector<std::vector<BYTE>> repeats(nParts); // 1: an earlier entry has the source text
    std::vector<size_t> fitting(nParts, 0);
    exchange_detail::RunOnThreads(static_cast<unsigned>(nParts), [&](unsigned k) {
        std::vector<CExchangeCandidate>& part = parts[k];
        hashes[k].resize(part.size());
        repeats[k].assign(part.size(), 0);
        size_t nFits = 0;
        for (size_t i = 0; i < part.size(); i++)
        {
            part[i].entry.nLine += lineOffsets[k];
            const BOOL bFits = part[i].nFit == CExchangeCandidate::fitting;
            hashes[k][i] = bFits ? part[i].nHash : kUnfit;
            nFits += bFits;
        }
        fitting[k] = nFits;
    });
    size_t nFitting = 0;
    for (size_t n : fitting)
        nFitting += n;

    // Room for every entry that fits, made while the repeats are looked for (most of it is the first
    // touch of new memory); what the repeats leave over goes at the end.
    std::thread sizing;
    try
    {
        // nFitting is the upper limit of what can be taken. Until the join below nothing else may
        // touch m_entries. When no thread can be started, the resize is done here instead.
        sizing = std::thread([this, nFitting] { m_entries.resize(nFitting); });
    }
    catch (...)
    {
        m_entries.resize(nFitting);
    }

    // The repeats: thread t looks after the hashes of its share, in file order, in a table of its own of
    // (hash, part << 28 | index, plus 1).
    exchange_detail::RunOnThreads(nThreads, [&](unsigned t) {
        size_t nSlots = 1024;
        // Room for about four times a thread's even share. With 400000 fitting entries and 4
        // threads the loop stops at 524288 slots for some 100000 entries.
        while (nSlots < 4 * nFitting / nThreads)
            nSlots *= 2;
        std::vector<std::pair<UINT, UINT>> slots(nSlots);
        size_t nFilled = 0;
        for (size_t k = 0; k < nParts; k++)
        {
            const std::vector<uint64_t>& keys = hashes[k];
            for (size_t i = 0; i < keys.size(); i++)
            {
                if (keys[i] == kUnfit)
                    continue;
                const UINT nHash = static_cast<UINT>(keys[i]);
                // Equal texts have equal hashes and so fall to the same thread, which meets them
                // in file order without a lock. The share comes from the upper bits of a product:
                // with nHash % 4, one thread's hashes would agree in their two low bits and start
                // in just a quarter of its slots.
                if ((static_cast<UINT>(nHash * 2654435761u) >> 16) % nThreads != t)
                    continue;
                if ((nFilled + 1) * 2 > slots.size())
                    Resize(slots, slots.size() * 2);
                const size_t nMask = slots.size() - 1;
                const CString& strSource = parts[k][i].entry.strSource;
                size_t j = nHash & nMask;
                BOOL bRepeat = FALSE;
                for (; slots[j].second != 0; j = (j + 1) & nMask)
                {
                    const UINT nAt = slots[j].second - 1;
                    // Undoes the packing: entry 5 of part 2 is stored as 0x20000006, less 1 is
                    // 0x20000005, which gives part 2 and index 5.
                    if (slots[j].first == nHash && parts[nAt >> 28][nAt & 0x0FFFFFFF].entry.strSource == strSource)
                    {
                        bRepeat = TRUE;
                        break;
                    }
                }
                if (bRepeat)
                    repeats[k][i] = 1;
                else
                {
                    slots[j] = std::make_pair(nHash, static_cast<UINT>((k << 28) | i) + 1);
                    nFilled++;
                }
            }
        }
    });

    // Each part's counts, and the places of the entries to be named (unfit, or with lost letters).
    struct CCounts
    {
        int nNotFinal = 0, nUnfit = 0, nSimplified = 0, nRepeated = 0, nTranslated = 0;
        size_t nTaken = 0;
        std::vector<size_t> unfit; // the first namedNotes
        std::vector<size_t> lossy;
    };
    std::vector<CCounts> counts(nParts);
    exchange_detail::RunOnThreads(static_cast<unsigned>(nParts), [&](unsigned k) {
        const std::vector<CExchangeCandidate>& part = parts[k];
        CCounts c; // counted here, then put in its place (the parts' counts share cache lines)
        for (size_t i = 0; i < part.size(); i++)
        {
            const CExchangeCandidate& candidate = part[i];
            c.nNotFinal += candidate.bNotFinal;
            if (candidate.nFit != CExchangeCandidate::fitting)
            {
                // The report names no more than this many in all, so one part need not remember
                // more.
                if (c.unfit.size() < static_cast<size_t>(CExchangeReport::namedNotes))
                    c.unfit.push_back(i);
                c.nUnfit++;
                continue;
            }
            // Counted before the test for a repeat, as in TakeOne: a simplified entry that repeats
            // a text counts as simplified and not as repeated.
            c.nSimplified += candidate.bSimplified;
            if (repeats[k][i])
            {
                c.nRepeated += !candidate.bSimplified;
                continue;
            }
            if (candidate.pLost)
                c.lossy.push_back(i);
            c.nTranslated += !candidate.entry.strTranslation.IsEmpty();
            c.nTaken++;
        }
        counts[k] = std::move(c);
    });
    // Where each part's entries start in m_entries: parts with 3, 0 and 5 taken give 0, 3, 3, 8.
    // This loop runs on one thread, so that notes and lost letters go into the report in file
    // order.
    std::vector<size_t> firstTaken(nParts + 1, 0);
    for (size_t k = 0; k < nParts; k++)
    {
        const CCounts& c = counts[k];
        m_report.nEntries += static_cast<int>(parts[k].size());
        m_report.nNotFinal += c.nNotFinal;
        m_report.nSimplified += c.nSimplified;
        m_report.nRepeated += c.nRepeated;
        m_report.nTranslated += c.nTranslated;
        for (size_t i : c.unfit)
            NoteUnfit(parts[k][i].entry.nLine, CExchangeCandidate::Reason(parts[k][i].nFit));
        // NoteUnfit has counted the named ones already. Of 50 unfit entries in a part, 20 are
        // counted there and 30 here.
        m_report.nUnfit += c.nUnfit - static_cast<int>(c.unfit.size());
        for (size_t i : c.lossy)
        {
            CExchangeCandidate& candidate = parts[k][i];
            m_report.nLossy++;
            if (!candidate.pLost->first.IsEmpty())
            {
                m_report.lost.push_back(candidate.pLost->first);
                candidate.entry.pSourceLost = &m_report.lost.back();
            }
            if (!candidate.pLost->second.IsEmpty())
            {
                m_report.lost.push_back(candidate.pLost->second);
                candidate.entry.pTranslationLost = &m_report.lost.back();
            }
        }
        firstTaken[k + 1] = firstTaken[k] + c.nTaken;
    }
    m_report.nTaken += static_cast<int>(firstTaken[nParts]);
    m_nTaken += static_cast<UINT>(firstTaken[nParts]);

    // The elements must exist before the threads below move entries into them.
    if (sizing.joinable())
        sizing.join();
    exchange_detail::RunOnThreads(static_cast<unsigned>(nParts), [&](unsigned k) {
        std::vector<CExchangeCandidate>& part = parts[k];
        size_t nTo = firstTaken[k];
        // Each part fills its own range from firstTaken[k] up to firstTaken[k + 1], so no lock is
        // needed. The test must match the one behind nTaken, or a part would run into the next
        // one's range.
        for (size_t i = 0; i < part.size(); i++)
            if (part[i].nFit == CExchangeCandidate::fitting && !repeats[k][i])
                m_entries[nTo++] = std::move(part[i].entry);
        std::vector<CExchangeCandidate>().swap(part); // freed on the thread that made most of it
    });
    // Cuts off the spare elements left by the repeats: 100000 fitting entries with 300 repeats
    // leave 99700.
    m_entries.resize(firstTaken[nParts]);
}
