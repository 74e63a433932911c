// CProblemIndex: states by entry, the full order, and the prefix-sum trees of findings and untranslated entries.
#include "check/CProblemIndex.h"

#include "dictionary/CDictionary.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

// The rule bits of one severity, from the rule table.
UINT RulesOf(CheckSeverity nSeverity)
{
    // The file rules are masked out, so the result holds only bits that CheckEntry asks for.
    UINT nRules = 0;
    for (int i = 0; i < CHECK_RULE_COUNT; i++)
        if (CTranslationCheck::GetRule(static_cast<CheckRule>(i)).nSeverity == nSeverity)
            nRules |= 1u << i;
    return nRules & CProblemIndex::entryRules;
}

// One set bit is one finding, so the number of bits is the number of findings.
inline int BitCount(UINT n)
{
    return __builtin_popcount(n);
}

// A larger piece means fewer questions but a longer wait before a build stops.
const int kPiece = 2048;   // entries between two questions whether to go on
// 16 * 2048 = 32768 entries.
const int kSharedEntries = 16 * kPiece;   // fewer are left to the calling thread alone

} // namespace

// ---- The prefix-sum tree ----

void CProblemIndex::CCounts::Assign(std::vector<int> values)
{
    const int n = static_cast<int>(values.size());
    m_tree = std::move(values);
    // The total is summed first, because the loop below overwrites the plain values with partial
    // sums.
    m_nTotal = 0;
    for (int i = 0; i < n; i++)
        m_nTotal += m_tree[i];
    // Built in place in linear time: each node, complete when its turn comes, is added to its
    // parent at i + (i & -i). Values 1, 2, 3, 4 become 1, 3, 3, 10.
    for (int i = 1; i <= n; i++)
    {
        int j = i + (i & -i);
        if (j <= n)
            m_tree[j - 1] += m_tree[i - 1];
    }
}

void CProblemIndex::CCounts::Add(int i, int nDelta)
{
    const int n = Size();
    // An entry without a full row has row -1, which is dropped here, so Store needs no test of its
    // own for the trees.
    if (i < 0 || i >= n || nDelta == 0)
        return;
    m_nTotal += nDelta;
    // Climbs through the nodes whose span covers row i: for i = 2 of 4 rows these are nodes 3 and
    // 4.
    for (int j = i + 1; j <= n; j += j & -j)
        m_tree[j - 1] += nDelta;
}

int CProblemIndex::CCounts::Prefix(int i) const
{
    int nSum = 0;
    // An i past the end gives the total, and 0 or less gives 0. Over the values 1, 2, 3, 4,
    // Prefix(3) adds node 3 (3) and node 2 (3) to get 6.
    for (int j = std::min(i, Size()); j > 0; j -= j & -j)
        nSum += m_tree[j - 1];
    return nSum;
}

int CProblemIndex::CCounts::Find(int k) const
{
    // This also covers an empty tree, whose total is 0.
    if (k < 0 || k >= m_nTotal)
        return -1;
    const int n = Size();
    // The descent starts from the largest power of two not above the size.
    int nStep = 1;
    while (nStep * 2 <= n)
        nStep *= 2;
    int nPos = 0;
    for (; nStep > 0; nStep /= 2)
    {
        // Skips a whole span while its sum is not above k, which needs values that are not
        // negative. The <= also passes over rows holding 0: with values 1, 0, 2 and k = 1, the
        // span of two rows (sum 1) is skipped, k becomes 0, and row 2 is the answer.
        if (nPos + nStep <= n && m_tree[nPos + nStep - 1] <= k)
        {
            nPos += nStep;
            k -= m_tree[nPos - 1];
        }
    }
    return nPos;
}

// ---- The helper threads ----

// Threads that wait for work beside the thread that builds; Run hands the same work to each of them and
// to the calling thread, and returns once all are done with it.
class CProblemIndex::CWorkers
{
public:
    // Starts up to nHelpers threads (as many as can be started).
    explicit CWorkers(unsigned nHelpers);
    ~CWorkers();
    unsigned GetHelperCount() const { return static_cast<unsigned>(m_threads.size()); }
    unsigned GetAskedCount() const { return m_nAsked; }
    // fnWork(1) .. fnWork(helpers) on the helpers, fnWork(0) on the calling thread.
    void Run(const std::function<void(unsigned)>& fnWork);

private:
    void Loop(unsigned nThread);

    // Guards the work pointer, the round, the busy count and the end flag.
    std::mutex m_mutex;
    std::condition_variable m_wake;   // new work, or the end
    std::condition_variable m_done;   // the last helper finished the work
    const std::function<void(unsigned)>* m_pWork = nullptr;   // not owned: Run's, while it runs
    unsigned m_nRound = 0;            // counts the works handed out
    unsigned m_nBusy = 0;             // helpers not yet done with this round's work
    bool m_bEnd = false;
    unsigned m_nAsked;                // the helpers asked for
    std::vector<std::thread> m_threads;
};

CProblemIndex::CWorkers::CWorkers(unsigned nHelpers) : m_nAsked(nHelpers)
{
    // With the room reserved, adding a thread never moves those already in the vector.
    m_threads.reserve(nHelpers);
    for (unsigned t = 1; t <= nHelpers; t++)
    {
        // An exception leaving the constructor would skip the destructor and destroy threads still
        // joinable, which ends the program.
        try
        {
            // The number t is captured by value, since the loop changes it while the thread
            // starts.
            m_threads.emplace_back([this, t] { Loop(t); });
        }
        catch (...)
        {
            break;   // no more threads: the ones started share the work
        }
    }
}

CProblemIndex::CWorkers::~CWorkers()
{
    {
        // The flag is set under the lock, so a helper about to sleep cannot miss it. The threads
        // are joined before the mutex and the conditions they use are destroyed.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bEnd = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CProblemIndex::CWorkers::Run(const std::function<void(unsigned)>& fnWork)
{
    {
        // Pointer, busy count and round change together under the lock, so a helper that sees the
        // new round also sees its work.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pWork = &fnWork;
        m_nBusy = GetHelperCount();
        m_nRound++;
    }
    m_wake.notify_all();
    fnWork(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    // The helpers use fnWork by pointer, and it belongs to the caller, so Run may not return
    // before the last one is done. With no helpers the count is 0 and the wait ends at once.
    m_done.wait(lock, [this] { return m_nBusy == 0; });
    m_pWork = nullptr;
}

void CProblemIndex::CWorkers::Loop(unsigned nThread)
{
    // Starts at 0 like m_nRound, so a helper that first gets here after Run has handed out round 1
    // still takes that work. No round can be missed later, as Run waits for every helper before
    // another can begin.
    unsigned nSeen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this, nSeen] { return m_bEnd || m_nRound != nSeen; });
        if (m_bEnd)
            return;
        nSeen = m_nRound;
        const std::function<void(unsigned)>* pWork = m_pWork;
        // The work runs without the lock; otherwise the helpers would take turns instead of
        // running side by side.
        lock.unlock();
        (*pWork)(nThread);
        lock.lock();
        if (--m_nBusy == 0)
            m_done.notify_one();
    }
}

// ---- The index ----

CProblemIndex::CProblemIndex()
    : m_nErrorRules(RulesOf(CHECK_ERROR)), m_nShown(entryRules), m_nNext(0), m_nChecked(0), m_bBuilt(FALSE),
      m_nErrors(0), m_nWarnings(0), m_nUntranslated(0), m_nThreads(0)
{
}

// Defined here, where CWorkers is a complete type, as the unique_ptr needs to delete it.
CProblemIndex::~CProblemIndex() {}

void CProblemIndex::Reset(const CDictionary& dict)
{
    // State 0 lacks stateChecked, so it means not checked yet, not free of findings.
    m_states.assign(static_cast<size_t>(dict.GetCount()), 0u);
    TakeFullOrder(dict);
    m_findings.Assign(std::vector<int>());
    m_untranslated.Assign(std::vector<int>());
    m_pendingFindings.assign(m_states.size(), 0);
    m_pendingUntranslated.assign(m_states.size(), 0);
    // The thread setting and the shown rules outlast a reset; the helpers do not.
    m_pWorkers.reset();
    m_nNext = 0;
    m_nChecked = 0;
    m_bBuilt = FALSE;
    m_nErrors = m_nWarnings = m_nUntranslated = 0;
}

void CProblemIndex::TakeFullOrder(const CDictionary& dict)
{
    const int n = dict.GetCount();
    m_order.resize(static_cast<size_t>(n));
    // Without the filter, the dictionary's own rows are the full list.
    if (!dict.IsFiltered())
    {
        for (int r = 0; r < n; r++)
            m_order[r] = dict.GetEntryAtRow(r);
    }
    else
    {
        // The rows the dictionary shows once the filter is off: every entry, sorted.
        for (int i = 0; i < n; i++)
            m_order[i] = i;
        std::sort(m_order.begin(), m_order.end(), [&dict](int a, int b) {
            const CEntryText strA = dict.GetSource(a);
            const CEntryText strB = dict.GetSource(b);
            return CDictionary::CompareSource(static_cast<LPCSTR>(strA), strA.GetLength(), static_cast<LPCSTR>(strB),
                                              strB.GetLength()) < 0;
        });
    }
    // The inverse of m_order: the order 2, 0, 1 gives the rows 1, 2, 0. An entry that appears in
    // no row keeps -1.
    m_rows.assign(static_cast<size_t>(n), -1);
    for (int r = 0; r < n; r++)
        if (m_order[r] >= 0 && m_order[r] < n)
            m_rows[m_order[r]] = r;
}

BOOL CProblemIndex::TakeOrder(const CDictionary& dict)
{
    if (dict.GetCount() != GetCount())
        return FALSE;
    if (dict.IsFiltered())
        return TRUE;   // the full list is what it was
    TakeFullOrder(dict);
    // The counts lie by row, so a new order moves them even though no state changed.
    Recount();
    return TRUE;
}

UINT CProblemIndex::CheckEntry(const CDictionary& dict, int nEntry) const
{
    const CEntryText strSource = dict.GetSource(nEntry);
    const CEntryText strTranslation = dict.GetTranslation(nEntry);
    // An empty translation is not put to the rules: the entry counts as untranslated and has no
    // findings.
    if (strTranslation.IsEmpty())
        return stateChecked | stateUntranslated;
    return stateChecked | CTranslationCheck::CheckBits(static_cast<LPCSTR>(strSource), strSource.GetLength(),
                                                       static_cast<LPCSTR>(strTranslation),
                                                       strTranslation.GetLength(), entryRules);
}

int CProblemIndex::Findings(UINT nState) const
{
    // m_nShown never holds bits outside entryRules, so the mask also drops stateUntranslated and
    // stateChecked.
    return BitCount(nState & m_nShown);
}

// Replaces a state and applies only the difference to the counts. An entry going from two shown
// warnings to one shown error gives errors +1, warnings -2 and its row -1.
void CProblemIndex::Store(int nEntry, UINT nState)
{
    UINT nOld = m_states[nEntry];
    m_states[nEntry] = nState;
    // A repeated check of the same entry must not count it twice.
    if (!(nOld & stateChecked))
        m_nChecked++;
    m_nErrors += BitCount(nState & m_nShown & m_nErrorRules) - BitCount(nOld & m_nShown & m_nErrorRules);
    m_nWarnings += BitCount(nState & m_nShown & ~m_nErrorRules) - BitCount(nOld & m_nShown & ~m_nErrorRules);
    int nUntranslated = (nState & stateUntranslated) != 0, nWasUntranslated = (nOld & stateUntranslated) != 0;
    m_nUntranslated += nUntranslated - nWasUntranslated;
    int nRow = m_rows[nEntry];
    int nFindings = Findings(nState) - Findings(nOld);
    // Until the build ends the trees are empty, so the change goes to the pending counts that
    // FinishBuild turns into trees.
    if (m_bBuilt)
    {
        m_findings.Add(nRow, nFindings);
        m_untranslated.Add(nRow, nUntranslated - nWasUntranslated);
    }
    else if (nRow >= 0)
    {
        m_pendingFindings[nRow] += nFindings;
        m_pendingUntranslated[nRow] += nUntranslated - nWasUntranslated;
    }
}

// The range is one of entry numbers, not of full rows; m_rows leads from each entry to the row its
// counts belong to.
void CProblemIndex::CheckRange(const CDictionary& dict, int nBegin, int nEnd, CTally& rTally)
{
    const int kAhead = 16;   // the texts of a later entry are asked for while this one is checked
    const int n = dict.GetCount();
    for (int i = nBegin; i < nEnd; i++)
    {
        // The prefetches are only hints for speed and do not affect the findings.
        if (i + kAhead < n)
        {
            // The characters of a text; its length lies in the header just before them.
            __builtin_prefetch(static_cast<LPCSTR>(dict.GetSource(i + kAhead)) - 8);
            __builtin_prefetch(static_cast<LPCSTR>(dict.GetTranslation(i + kAhead)) - 8);
        }
        // Store has already added this entry to the members' counts, so tallying it again would
        // count it twice.
        if (m_states[i] & stateChecked)
            continue;   // checked already for a row on screen or by a commit
        // As Store, for an entry that was not checked (its state 0) while the build runs.
        const UINT nState = CheckEntry(dict, i);
        m_states[i] = nState;
        const int nErrors = BitCount(nState & m_nShown & m_nErrorRules);
        const int nFindings = Findings(nState);
        const int nUntranslated = (nState & stateUntranslated) != 0;
        // Totals go to the caller's tally, not to the members, which several threads would
        // otherwise write at once.
        rTally.nChecked++;
        rTally.nErrors += nErrors;
        // The shown errors are part of the findings, so what remains is the warnings.
        rTally.nWarnings += nFindings - nErrors;
        rTally.nUntranslated += nUntranslated;
        const int nRow = m_rows[i];
        if (nRow >= 0)
        {
            m_pendingFindings[nRow] += nFindings;
            m_pendingUntranslated[nRow] += nUntranslated;
        }
    }
}

unsigned CProblemIndex::ThreadsFor(int nEntries) const
{
    // The number is that of the entries still left, so a large build ends on the calling thread
    // alone.
    if (nEntries < kSharedEntries)
        return 1;
    unsigned n = m_nThreads;
    if (n == 0)
        n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0, which becomes 1 here. The upper bound also keeps thread
    // numbers within BuildFor's array of tallies.
    return std::max(1u, std::min(n, static_cast<unsigned>(kMaxThreads)));
}

void CProblemIndex::FinishBuild()
{
    m_pWorkers.reset();
    m_bBuilt = TRUE;
    m_findings.Assign(std::move(m_pendingFindings));
    m_untranslated.Assign(std::move(m_pendingUntranslated));
    // A moved-from vector has unspecified contents, so both are emptied explicitly.
    m_pendingFindings.clear();
    m_pendingUntranslated.clear();
}

BOOL CProblemIndex::BuildSome(const CDictionary& dict, int nEntries)
{
    if (m_bBuilt)
        return TRUE;
    const int n = std::min(dict.GetCount(), GetCount());
    // A negative nEntries counts as 0, and the step is cut to what is left before it is added, so
    // the sum cannot overflow. At 90 of 100, a request for 50 ends at 100.
    int nEnd = m_nNext + std::min(std::max(nEntries, 0), n - m_nNext);
    CTally tally;
    CheckRange(dict, m_nNext, nEnd, tally);
    m_nChecked += tally.nChecked;
    m_nErrors += tally.nErrors;
    m_nWarnings += tally.nWarnings;
    m_nUntranslated += tally.nUntranslated;
    m_nNext = nEnd;
    if (m_nNext < n)
        return FALSE;
    // Unlike BuildFor, the call that checks the last entry also makes the trees.
    FinishBuild();
    return TRUE;
}

BOOL CProblemIndex::BuildFor(const CDictionary& dict, const std::function<BOOL()>& fnGoOn)
{
    if (m_bBuilt)
        return TRUE;
    const int n = std::min(dict.GetCount(), GetCount());
    // The walk ended in an earlier call, or there are no entries: only the trees remain to be
    // made.
    if (m_nNext >= n)
    {
        FinishBuild();
        return TRUE;
    }
    const unsigned nThreads = ThreadsFor(n - m_nNext);
    // Padded apart, so that the threads' counting does not share a cache line.
    struct alignas(64) CPaddedTally
    {
        CTally tally;
    };
    CPaddedTally tallies[kMaxThreads];
    if (nThreads <= 1)
    {
        // At least one piece is checked before fnGoOn is asked, so every call makes progress.
        do
        {
            int nEnd = std::min(n, m_nNext + kPiece);
            CheckRange(dict, m_nNext, nEnd, tallies[0].tally);
            m_nNext = nEnd;
        } while (m_nNext < n && fnGoOn());
    }
    else
    {
        // Compares the helpers asked for, not those started; otherwise a system that grants fewer
        // threads would have the pool rebuilt on every call.
        if (m_pWorkers == nullptr || m_pWorkers->GetAskedCount() + 1 != nThreads)
        {
            m_pWorkers.reset();
            m_pWorkers.reset(new CWorkers(nThreads - 1));
        }
        // The pieces are handed out in order; each one taken is checked before Run returns, so those
        // below the next one form one run of checked entries.
        std::atomic<int> nNext(m_nNext);
        std::atomic<bool> bStop(false);
        // Each thread counts into the tally of its own number, and Run's lock makes the results
        // visible to the calling thread afterwards.
        m_pWorkers->Run([&](unsigned nThread) {
            // Relaxed order is enough, as the flag carries no data: seeing it late costs only
            // another piece.
            while (!bStop.load(std::memory_order_relaxed))
            {
                // fetch_add gives each piece to one thread only, so no two threads write the same
                // entry.
                const int nBegin = nNext.fetch_add(kPiece);
                if (nBegin >= n)
                    break;
                CheckRange(dict, nBegin, std::min(n, nBegin + kPiece), tallies[nThread].tally);
                if (nThread == 0 && !fnGoOn())
                    bStop.store(true, std::memory_order_relaxed);
            }
        });
        // The counter runs past the end, since each thread learns there is no more by taking a
        // piece beyond it. For 40000 entries the twentieth piece starts at 38912, and the counter
        // is then already 40960.
        m_nNext = std::min(n, nNext.load());
    }
    // Slots of threads that did not run hold zeros, so all can be added.
    for (unsigned t = 0; t < kMaxThreads; t++)
    {
        m_nChecked += tallies[t].tally.nChecked;
        m_nErrors += tallies[t].tally.nErrors;
        m_nWarnings += tallies[t].tally.nWarnings;
        m_nUntranslated += tallies[t].tally.nUntranslated;
    }
    // FALSE even if the last entry was just checked: the next call finds m_nNext at the end and
    // makes the trees.
    return FALSE;
}

void CProblemIndex::Build(const CDictionary& dict)
{
    // The last turn checks nothing and only finishes the build.
    while (!BuildFor(dict, [] { return TRUE; }))
    {
    }
}

// Works from the stored states without reading any text. Entries not yet checked have state 0 and
// add nothing, so it may also run in the middle of a build.
void CProblemIndex::Recount()
{
    const size_t n = m_order.size() == m_states.size() ? m_states.size() : 0;
    std::vector<int> findings(n), untranslated(n);
    m_nErrors = m_nWarnings = m_nUntranslated = 0;
    for (size_t r = 0; r < n; r++)
    {
        UINT nState = m_states[m_order[r]];
        int nErrors = BitCount(nState & m_nShown & m_nErrorRules);
        int nAll = Findings(nState);
        m_nErrors += nErrors;
        m_nWarnings += nAll - nErrors;
        findings[r] = nAll;
        untranslated[r] = (nState & stateUntranslated) != 0;
        m_nUntranslated += untranslated[r];
    }
    // The new counts go where Store will go on changing them: the trees once built, the pending
    // counts before.
    if (m_bBuilt)
    {
        m_findings.Assign(std::move(findings));
        m_untranslated.Assign(std::move(untranslated));
    }
    else
    {
        m_pendingFindings = std::move(findings);
        m_pendingUntranslated = std::move(untranslated);
    }
}

void CProblemIndex::Update(const CDictionary& dict, int nEntry)
{
    if (nEntry < 0 || nEntry >= GetCount() || nEntry >= dict.GetCount())
        return;
    Store(nEntry, CheckEntry(dict, nEntry));
}

void CProblemIndex::SetShownRules(UINT nRules)
{
    nRules &= entryRules;
    if (nRules == m_nShown)
        return;
    m_nShown = nRules;
    // The states keep the bits of hidden rules too, so another choice needs a new count but no new
    // check.
    Recount();
}

UINT CProblemIndex::GetState(const CDictionary& dict, int nEntry)
{
    if (nEntry < 0 || nEntry >= GetCount() || nEntry >= dict.GetCount())
        return 0;
    // The result is stored and counted, so the build later skips this entry and further calls just
    // read it.
    if (!(m_states[nEntry] & stateChecked))
        Store(nEntry, CheckEntry(dict, nEntry));
    return m_states[nEntry];
}

UINT CProblemIndex::PeekState(int nEntry) const
{
    return nEntry >= 0 && nEntry < GetCount() ? m_states[nEntry] : 0;
}

int CProblemIndex::GetFullRow(int nEntry) const
{
    return nEntry >= 0 && nEntry < static_cast<int>(m_rows.size()) ? m_rows[nEntry] : -1;
}

int CProblemIndex::GetEntryAtFullRow(int nRow) const
{
    return nRow >= 0 && nRow < static_cast<int>(m_order.size()) ? m_order[nRow] : -1;
}

BOOL CProblemIndex::GetFinding(int k, int& rnEntry, CheckRule& rnRule) const
{
    // Before the build is over the tree is empty, so this gives -1 and the call returns FALSE.
    int nRow = m_findings.Find(k);
    if (nRow < 0)
        return FALSE;
    // What is left of k within its row. With 2, 0 and 3 findings in the rows, k = 3 falls in row
    // 2, where Prefix is 2, so the rest is 1: the second shown rule of that entry.
    int nRest = k - m_findings.Prefix(nRow);
    UINT nBits = m_states[m_order[nRow]] & m_nShown;
    for (int i = 0; i < CHECK_RULE_COUNT; i++)
    {
        if (!(nBits & (1u << i)))
            continue;
        if (nRest-- == 0)
        {
            rnEntry = m_order[nRow];
            rnRule = static_cast<CheckRule>(i);
            return TRUE;
        }
    }
    return FALSE;
}

int CProblemIndex::GetFirstFindingAt(int nRow) const
{
    // The findings before the row number as many as the index of the next one. With 2, 0 and 3
    // findings, row 1 gives 2.
    return m_findings.Prefix(std::max(nRow, 0));
}

int CProblemIndex::RowAfter(const CCounts& counts, int nRow, BOOL bDown, BOOL& rbWrapped) const
{
    rbWrapped = FALSE;
    const int nTotal = counts.Total();
    if (nTotal <= 0)
        return -1;
    if (bDown)
    {
        // Counts through nRow itself, so the unit found lies strictly after it. With rows 1 and 3
        // marked, going down from 1 gives Prefix(2) = 1, and unit 1 is in row 3.
        int nBefore = counts.Prefix(nRow < 0 ? 0 : nRow + 1);
        if (nBefore < nTotal)
            return counts.Find(nBefore);
        // Nothing follows, so the search restarts at the first marked row, which is nRow itself if
        // it is the only one.
        rbWrapped = TRUE;
        return counts.Find(0);
    }
    // Here nRow is left out, so the last unit counted lies strictly before it; a negative nRow
    // counts all rows and so starts from the end.
    int nBefore = counts.Prefix(nRow < 0 ? counts.Size() : nRow);
    if (nBefore > 0)
        return counts.Find(nBefore - 1);
    rbWrapped = TRUE;
    return counts.Find(nTotal - 1);
}

int CProblemIndex::FindRow(int nRow, BOOL bDown, BOOL bUntranslated, BOOL& rbWrapped) const
{
    return RowAfter(bUntranslated ? m_untranslated : m_findings, nRow, bDown, rbWrapped);
}

int CProblemIndex::GetProblems(const CDictionary& dict, int nEntry, CCheckProblem* pProblems) const
{
    if (nEntry < 0 || nEntry >= dict.GetCount())
        return 0;
    const CEntryText strSource = dict.GetSource(nEntry);
    const CEntryText strTranslation = dict.GetTranslation(nEntry);
    // Checks the current texts again instead of reading the stored state, which holds no messages,
    // so it works before the build is over too.
    return CTranslationCheck::Check(static_cast<LPCSTR>(strSource), strSource.GetLength(),
                                    static_cast<LPCSTR>(strTranslation), strTranslation.GetLength(),
                                    m_nShown & entryRules, pProblems);
}
