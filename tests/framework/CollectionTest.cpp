// Tests of the arrays (growth rule, inserting and removing) and of CMapStringToString (many keys,
// iteration, removal, block allocation, shared buffers).
#include "framework/base/CMapStringToString.h"
#include "framework/base/CStringArray.h"
#include "framework/base/CUIntArray.h"
#include "framework/base/CWordArray.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// ---- Arrays ----

// The allocation sizes seen while adding elements one at a time.
template <class Array>
std::vector<INT_PTR> AllocSteps(Array& a, int nAdds)
{
    std::vector<INT_PTR> steps;
    for (int i = 0; i < nAdds; i++) {
        a.Add((typename Array::ELEMENT)i);
        if (steps.empty() || steps.back() != a.GetAllocSize())
            steps.push_back(a.GetAllocSize());
    }
    return steps;
}

TEST(ArrayGrowth, DefaultStepIsAnEighthWithin4And1024)
{
    CUIntArray a;
    std::vector<INT_PTR> steps = AllocSteps(a, 60);
    // 1, then +4 while size/8 < 4 (up to size 32), then +size/8.
    std::vector<INT_PTR> expected = {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57, 64};
    EXPECT_EQ(expected, steps);

    // From 8192 elements on the step stays at 1024.
    CUIntArray big;
    big.SetSize(9000);
    INT_PTR nAlloc = big.GetAllocSize();
    while (big.GetAllocSize() == nAlloc)
        big.Add(1);
    EXPECT_EQ(nAlloc + 1024, big.GetAllocSize());
}

TEST(ArrayGrowth, GivenGrowByIsTheStep)
{
    CUIntArray a;
    a.SetSize(0, 30);
    std::vector<INT_PTR> steps = AllocSteps(a, 95);
    std::vector<INT_PTR> expected = {30, 60, 90, 120};
    EXPECT_EQ(expected, steps);

    // The step applies to SetSize too, and SetSize(n, 0) restores the default rule.
    CWordArray w;
    w.SetSize(1, 100);
    EXPECT_EQ(100, w.GetAllocSize());
    w.SetSize(101);
    EXPECT_EQ(200, w.GetAllocSize());
    w.SetSize(101, 0);
    w.SetSize(202);
    EXPECT_EQ(212, w.GetAllocSize());   // 200 + 101/8
    w.SetSize(300);
    EXPECT_EQ(300, w.GetAllocSize());   // past the step: exactly the size asked for
}

TEST(ArrayGrowth, ShrinkingKeepsTheAllocationUntilFreeExtra)
{
    CStringArray a;
    a.SetSize(50);
    a.SetSize(0, 30);
    EXPECT_EQ(0, a.GetSize());
    EXPECT_EQ(50, a.GetAllocSize());
    a.Add("x");
    EXPECT_EQ(50, a.GetAllocSize());
    a.FreeExtra();
    EXPECT_EQ(1, a.GetAllocSize());
    a.RemoveAll();
    EXPECT_EQ(0, a.GetAllocSize());
    EXPECT_TRUE(a.IsEmpty());
}

TEST(ArrayEdit, InsertRemoveAndSetAtGrow)
{
    CStringArray a;
    a.Add("a");
    a.Add("d");
    a.InsertAt(1, CString("b"));
    a.InsertAt(2, CString("c"), 2);
    ASSERT_EQ(5, a.GetSize());
    const char* expected[] = {"a", "b", "c", "c", "d"};
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(expected[i], a[i]);
    a.RemoveAt(2, 2);
    EXPECT_EQ(3, a.GetSize());
    EXPECT_STREQ("d", a.GetAt(2));
    a.RemoveAt(1, 99);   // past the end: nothing happens
    a.RemoveAt(-1);
    EXPECT_EQ(3, a.GetSize());

    a.SetAtGrow(6, "g");
    EXPECT_EQ(7, a.GetSize());
    EXPECT_TRUE(a[4].IsEmpty());
    EXPECT_STREQ("g", a[6]);
    a.InsertAt(9, CString("j"));   // past the end: empty elements fill the gap
    EXPECT_EQ(10, a.GetSize());
    EXPECT_STREQ("j", a[9]);
    EXPECT_EQ(9, a.GetUpperBound());

    CUIntArray u;
    u.SetSize(3);
    EXPECT_EQ(0u, u[2]);   // new elements are zero
}

TEST(ArrayEdit, AddingAnElementOfTheSameArray)
{
    CStringArray a;
    a.Add("first");
    for (int i = 0; i < 40; i++)
        a.Add(a[0]);   // the array reallocates while the argument lives in it
    EXPECT_EQ(41, a.GetSize());
    EXPECT_STREQ("first", a[40]);
    a.InsertAt(0, a[5], 3);
    EXPECT_STREQ("first", a[0]);
}

TEST(ArrayEdit, CopyAndAppendShareTheStrings)
{
    CStringArray a, b;
    a.Add("one");
    a.Add("two");
    b.Copy(a);
    EXPECT_EQ(a[1].GetString(), b[1].GetString());
    EXPECT_EQ(2, b.Append(a));
    EXPECT_EQ(4, b.GetSize());
    EXPECT_STREQ("two", b[3]);
    b[3].MakeUpper();
    EXPECT_STREQ("two", a[1]);
    a.Append(a);
    EXPECT_EQ(4, a.GetSize());
}

// ---- CMapStringToString ----

TEST(StringMap, SetLookupReplaceRemove)
{
    CMapStringToString m(300);
    CString v;
    EXPECT_FALSE(m.Lookup("Open", v));
    m.SetAt("Open", "Ouvrir");
    m.SetAt("open", "ouvrir");
    m.SetAt("&Open", "");
    EXPECT_EQ(3, m.GetCount());
    ASSERT_TRUE(m.Lookup("Open", v));
    EXPECT_STREQ("Ouvrir", v);
    ASSERT_TRUE(m.Lookup(CString("open"), v));
    EXPECT_STREQ("ouvrir", v);
    m.SetAt("Open", "Ouvre");
    EXPECT_EQ(3, m.GetCount());
    EXPECT_STREQ("Ouvre", *m.PLookup("Open"));
    EXPECT_TRUE(m.RemoveKey("Open"));
    EXPECT_FALSE(m.RemoveKey("Open"));
    EXPECT_EQ(nullptr, m.PLookup("Open"));
    EXPECT_EQ(2, m.GetCount());
    m["new"] += "x";
    EXPECT_STREQ("x", *m.PLookup("new"));
    EXPECT_STREQ("", m[""]);   // the empty key is a key like any other
    EXPECT_EQ(4, m.GetCount());
}

TEST(StringMap, CStringKeysAndValuesShareTheirBuffers)
{
    CMapStringToString m;
    CString key("source text"), value("translation");
    m.SetAt(key, value);
    CString k, v;
    POSITION pos = m.GetStartPosition();
    m.GetNextAssoc(pos, k, v);
    EXPECT_EQ(key.GetString(), k.GetString());
    EXPECT_EQ(value.GetString(), v.GetString());
    CString looked;
    m.Lookup(key, looked);
    EXPECT_EQ(value.GetString(), looked.GetString());
}

// A map the size of a big dictionary: every key found, iteration sees each association once.
TEST(StringMap, ManyKeysIterationVisitsEachOnce)
{
    const int n = 200000;
    CMapStringToString m(300);
    for (int i = 0; i < n; i++) {
        CString key;
        key.Format("Key text number %d", i);
        m.SetAt(key, CString(i % 3 == 0 ? "" : "value"));
    }
    ASSERT_EQ(n, m.GetCount());
    EXPECT_GE(m.GetHashTableSize(), (UINT)n);   // the table grew with the map
    EXPECT_EQ((n + 299) / 300, m.GetBlockCount());

    std::set<std::string> seen;
    POSITION pos = m.GetStartPosition();
    CString k, v;
    while (pos != NULL) {
        m.GetNextAssoc(pos, k, v);
        EXPECT_TRUE(seen.insert(std::string(k.GetString())).second) << "visited twice: " << k.GetString();
    }
    EXPECT_EQ((size_t)n, seen.size());
    for (int i = 0; i < n; i += 997) {
        CString key;
        key.Format("Key text number %d", i);
        ASSERT_TRUE(m.Lookup(key, v)) << i;
        EXPECT_STREQ(i % 3 == 0 ? "" : "value", v);
    }
    EXPECT_FALSE(m.Lookup("Key text number -1", v));
}

TEST(StringMap, RemovedAssociationsAreReusedAndEmptyMapGivesBlocksBack)
{
    CMapStringToString m(10);
    for (int i = 0; i < 25; i++) {
        CString key;
        key.Format("k%d", i);
        m.SetAt(key, "v");
    }
    EXPECT_EQ(3, m.GetBlockCount());
    for (int i = 0; i < 5; i++) {
        CString key;
        key.Format("k%d", i);
        EXPECT_TRUE(m.RemoveKey(key));
    }
    for (int i = 100; i < 110; i++) {
        CString key;
        key.Format("k%d", i);
        m.SetAt(key, "w");
    }
    EXPECT_EQ(30, m.GetCount());
    EXPECT_EQ(3, m.GetBlockCount());   // the five freed slots and the rest of block 3 were used
    // The walk over the blocks skips nothing and shows no removed association.
    std::set<std::string> seen;
    CString k, v;
    for (POSITION pos = m.GetStartPosition(); pos != NULL;) {
        m.GetNextAssoc(pos, k, v);
        EXPECT_TRUE(seen.insert(k.GetString()).second);
    }
    EXPECT_EQ(30u, seen.size());
    EXPECT_EQ(0u, seen.count("k3"));
    EXPECT_EQ(1u, seen.count("k24"));
    EXPECT_EQ(1u, seen.count("k109"));
    m.RemoveAll();
    EXPECT_EQ(0, m.GetBlockCount());
    EXPECT_EQ(NULL, m.GetStartPosition());
    m.SetAt("again", "x");
    EXPECT_EQ(1, m.GetCount());
}

TEST(StringMap, InitHashTableKeepsTheContents)
{
    CMapStringToString m;
    m.InitHashTable(1009);
    EXPECT_EQ(1009u, m.GetHashTableSize());
    m.SetAt("a", "1");
    m.SetAt("b", "2");
    m.InitHashTable(3);
    EXPECT_EQ(3u, m.GetHashTableSize());
    CString v;
    EXPECT_TRUE(m.Lookup("b", v));
    EXPECT_STREQ("2", v);
}

TEST(StringMap, HashSpreadsSimilarKeys)
{
    // Keys differing in one character land in many different buckets of a small table.
    std::set<UINT> buckets;
    for (int i = 0; i < 64; i++) {
        char key[] = "Save file as ...";
        key[5] = (char)('0' + i);
        buckets.insert(CMapStringToString::HashKey(key, 16) >> 26);
    }
    EXPECT_GT(buckets.size(), 30u);
}

}  // namespace
