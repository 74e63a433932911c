// Tests of CString on several threads: each thread's strings stay its own while others make, grow and
// drop theirs, and strings made on one thread may be dropped on another, also after it has ended.
#include "framework/base/CString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// A text that tells which thread and which string it belongs to, nLength characters long: sizes from
// the smallest blocks to beyond the pooled ones.
std::string TextOf(int nThread, int nIndex, int nLength)
{
    std::string strText = "t" + std::to_string(nThread) + "-" + std::to_string(nIndex) + ":";
    while (static_cast<int>(strText.size()) < nLength)
        strText += static_cast<char>('a' + (nThread + nIndex + strText.size()) % 26);
    strText.resize(nLength);
    return strText;
}

int LengthOf(int nIndex) { return 1 + (nIndex * 37) % 1400; }

// Makes, copies, grows and drops strings, keeping some; FALSE when a kept one changed under it.
bool Churn(int nThread, int nRounds, std::vector<CString>& arrKept)
{
    bool bIntact = true;
    for (int nRound = 0; nRound < nRounds; nRound++) {
        const std::string strText = TextOf(nThread, nRound, LengthOf(nRound));
        CString str(strText.c_str());
        CString strCopy(str);
        strCopy += "+grown past its block";   // the copy takes a buffer of its own, a larger one
        CString strGrown;
        for (int i = 0; i < 20; i++)
            strGrown += 'x';
        bIntact = bIntact && std::string(str) == strText && strGrown.GetLength() == 20 &&
                  std::string(strCopy) == strText + "+grown past its block";
        if (nRound % 7 == 0)
            arrKept.push_back(strCopy);
        if (arrKept.size() > 64)
            arrKept.erase(arrKept.begin(), arrKept.begin() + 32);   // dropped out of the order made
    }
    return bIntact;
}

bool KeptIntact(int nThread, const std::vector<CString>& arrKept, int nRounds)
{
    // The kept strings are those of the last rounds that are multiples of 7, in order.
    std::vector<std::string> arrExpected;
    for (int nRound = 0; nRound < nRounds; nRound++) {
        if (nRound % 7 == 0)
            arrExpected.push_back(TextOf(nThread, nRound, LengthOf(nRound)) + "+grown past its block");
        if (arrExpected.size() > 64)
            arrExpected.erase(arrExpected.begin(), arrExpected.begin() + 32);
    }
    if (arrExpected.size() != arrKept.size())
        return false;
    for (size_t i = 0; i < arrKept.size(); i++) {
        if (std::string(arrKept[i]) != arrExpected[i])
            return false;
    }
    return true;
}

TEST(CStringThreads, ThreadsMakingAndDroppingAtOnceKeepTheirOwnStrings)
{
    const int nThreads = 8;
    const int nRounds = 20000;
    std::atomic<int> nReady(0);
    std::vector<char> arrIntact(nThreads, 0);
    std::vector<std::thread> arrThreads;
    for (int t = 0; t < nThreads; t++) {
        arrThreads.emplace_back([&, t] {
            nReady++;
            while (nReady.load() < nThreads) {}   // all start at once
            std::vector<CString> arrKept;
            const bool bChurned = Churn(t, nRounds, arrKept);
            arrIntact[t] = bChurned && KeptIntact(t, arrKept, nRounds);
        });
    }
    for (std::thread& thread : arrThreads)
        thread.join();
    for (int t = 0; t < nThreads; t++)
        EXPECT_TRUE(arrIntact[t]) << "thread " << t;
}

TEST(CStringThreads, StringsHandedToAnotherThreadSurviveAndAreDroppedThere)
{
    // Workers, one after another, make strings and hand them over; this thread keeps using strings of
    // its own meanwhile and drops the handed ones after each worker has ended. Workers that end give
    // their blocks to the next one, so the later workers reuse what the earlier ones dropped.
    std::vector<CString> arrMine;
    std::vector<std::string> arrMineText;
    for (int nWorker = 0; nWorker < 30; nWorker++) {
        std::vector<CString> arrHanded;
        std::vector<CString> arrToDrop;
        for (int i = 0; i < 200; i++)
            arrToDrop.push_back(CString(TextOf(99, i, LengthOf(i)).c_str()));
        std::thread worker([&] {
            arrToDrop.clear();   // strings of the main thread dropped on the worker
            std::vector<CString> arrKept;
            Churn(nWorker, 500, arrKept);
            for (int i = 0; i < 300; i++)
                arrHanded.push_back(CString(TextOf(nWorker, i, LengthOf(i)).c_str()));
        });
        for (int i = 0; i < 50; i++) {
            arrMineText.push_back(TextOf(1000 + nWorker, i, LengthOf(i + nWorker)));
            arrMine.push_back(CString(arrMineText.back().c_str()));
        }
        worker.join();
        ASSERT_EQ(300u, arrHanded.size());
        for (int i = 0; i < 300; i++)
            ASSERT_EQ(TextOf(nWorker, i, LengthOf(i)), std::string(arrHanded[i])) << "worker " << nWorker;
        // Copies and edits on this thread of the handed strings, then they are dropped here.
        CString strJoined;
        for (int i = 0; i < 10; i++)
            strJoined += arrHanded[i];
        EXPECT_EQ(static_cast<int>(arrHanded[0].GetLength()), strJoined.Find(arrHanded[1]));
    }
    for (size_t i = 0; i < arrMine.size(); i++)
        ASSERT_EQ(arrMineText[i], std::string(arrMine[i]));
}

} // namespace
