// Tests of the Undo history's references into the dictionary's arena: a Replace All and a Get Translations
// undone exactly after many later edits, the history's bytes per changed entry, repeated Undo and Redo
// adding nothing to the arena, and a history whose texts were cleared under it refusing its steps.
#include "DictionaryTestUtil.h"
#include "dictionary/CEditHistory.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace dicttest;

namespace
{
typedef std::map<std::string, std::string> EntryMap;

// A dictionary of n entries "Key 000000" .. with every second one translated "Valeur 000000 ...".
void FillNumbered(CDictionary& d, int n, int nTextLength)
{
    for (int i = 0; i < n; i++)
    {
        char source[32];
        snprintf(source, sizeof(source), "Key %06d", i);
        std::string text;
        if (i % 2 == 0)
        {
            char head[32];
            snprintf(head, sizeof(head), "Valeur %06d ", i);
            text = head;
            text.resize(static_cast<size_t>(nTextLength), 'v');
        }
        d.StoreEntry(source, CString(text.c_str()));
    }
    d.RebuildFromTable();
}

// Replace All as the document makes it: every translation holding `what` gets it replaced, the history
// keeping references to the texts before and after.
int ReplaceAll(CDictionary& d, CEditHistory& h, const std::string& what, const std::string& with)
{
    std::vector<std::pair<int, CTextArena::Ref>> records;
    for (int p = 0; p < d.GetCount(); p++)
    {
        std::string text(d.GetTranslation(p));
        size_t at = text.find(what);
        if (at == std::string::npos)
            continue;
        for (; at != std::string::npos; at = text.find(what, at + with.size()))
            text.replace(at, what.size(), with);
        const CTextArena::Ref refOld = d.GetTranslationRef(p);
        EXPECT_TRUE(d.SetTranslation(p, text.c_str()));
        records.emplace_back(p, refOld);
    }
    const int n = static_cast<int>(records.size());
    h.RecordReplaced(d, records, "Replace All");
    return n;
}

void Commit(CDictionary& d, CEditHistory& h, int nPos, const char* text)
{
    CString strOld(d.GetTranslation(nPos));
    d.SetTranslation(nPos, text);
    h.RecordTranslation(d, nPos, strOld);
}

void GetTranslations(CDictionary& d, CEditHistory& h, const std::string& path)
{
    CMergeChanges changes;
    changes.Begin(d, FALSE);
    ASSERT_TRUE(d.MergeFile(path.c_str(), DRF_GET_TRANSLATIONS));
    h.RecordChanges(CEditHistory::STEP_TRANSLATIONS, changes.End(d));
}
} // namespace

// A Get Translations, a Replace All and 300 later commits and Replace Alls over the same entries; every
// Undo gives back exactly the dictionary before its step, every Redo the one after it.
TEST(EditHistoryViews, ReplaceAllAndMergeUndoneExactlyAfterManyLaterEdits)
{
    CTestFolder dir;
    std::vector<std::string> lines;
    for (int i = 1; i < 400; i += 2) // the untranslated entries get "Rempli ..."
    {
        char source[32], text[32];
        snprintf(source, sizeof(source), "Key %06d", i);
        snprintf(text, sizeof(text), "Rempli %06d", i);
        lines.insert(lines.end(), {source, text, ""});
    }
    const std::string other = dir.Path("other.dic");
    WriteFileBytes(other, DictionaryText("[x]\r\n[y]\r\n[z]\r\n", lines));

    CDictionary d;
    FillNumbered(d, 400, 40);
    std::vector<EntryMap> states{Entries(d)};
    CEditHistory h;
    GetTranslations(d, h, other);
    states.push_back(Entries(d));
    EXPECT_EQ(0, d.GetUntranslatedCount());
    EXPECT_EQ(400, ReplaceAll(d, h, "0", "zero"));
    states.push_back(Entries(d));
    for (int k = 0; k < 300; k++)
    {
        char text[48];
        if (k % 3 == 2)
        {
            const bool bThere = k % 6 == 2;
            EXPECT_GT(ReplaceAll(d, h, bThere ? "zero" : "nul", bThere ? "nul" : "zero"), 100);
        }
        else
        {
            snprintf(text, sizeof(text), k % 7 == 0 ? "" : "Edit %d", k);
            Commit(d, h, (k * 37) % 400, text); // some emptied, some committed twice
        }
        if (h.GetStepCount() == static_cast<int>(states.size()))
            states.push_back(Entries(d)); // a commit of the text already there makes no step
    }
    ASSERT_GT(h.GetStepCount(), 250);
    ASSERT_EQ(static_cast<int>(states.size()) - 1, h.GetStepCount());

    CStepResult result;
    for (size_t s = states.size() - 1; s > 0; s--)
    {
        ASSERT_TRUE(h.Undo(d, result));
        ASSERT_EQ(states[s - 1], Entries(d)) << "after undoing step " << s;
    }
    EXPECT_FALSE(h.CanUndo());
    EXPECT_EQ(200, d.GetUntranslatedCount());
    for (size_t s = 1; s < states.size(); s++)
    {
        ASSERT_TRUE(h.Redo(d, result));
        ASSERT_EQ(states[s], Entries(d)) << "after redoing step " << s;
    }
    EXPECT_EQ(d.GetUntranslatedCount(), static_cast<int>(std::count_if(
        states.back().begin(), states.back().end(), [](const EntryMap::value_type& e) { return e.second.empty(); })));
}

// The history keeps references, not copies: a Replace All and a Get Translations cost a record of a few
// words per changed entry however long the texts are, and taking them back and forth adds nothing to the
// dictionary's texts.
TEST(EditHistoryViews, StepsOfManyEntriesKeepAFewWordsPerEntryAndCopyNothing)
{
    const int nEntries = 20000;
    const struct
    {
        const char* comment;
        int nTextLength;
    } cases[] = {{"short texts", 20}, {"long texts", 400}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        CDictionary d;
        FillNumbered(d, nEntries, c.nTextLength);
        CEditHistory h;
        const int nChanged = ReplaceAll(d, h, "Valeur", "Wert");
        ASSERT_EQ(nEntries / 2, nChanged);
        const size_t nPerEntry = h.GetMemoryUsage() / static_cast<size_t>(nChanged);
        EXPECT_LE(nPerEntry, 40u) << h.GetMemoryUsage() << " bytes for " << nChanged << " entries";

        const EntryMap after = Entries(d);
        const size_t nTextBytes = d.GetTexts().GetAllocated();
        CStepResult result;
        for (int round = 0; round < 3; round++)
        {
            ASSERT_TRUE(h.Undo(d, result));
            EXPECT_EQ(nChanged, result.nCount);
            ASSERT_TRUE(h.Redo(d, result));
        }
        EXPECT_EQ(after, Entries(d));
        EXPECT_EQ(nTextBytes, d.GetTexts().GetAllocated());
    }
}

// A commit's text before is copied (the caller hands it over); once undone, that copy lies in the
// dictionary and later rounds of Undo and Redo add nothing more.
TEST(EditHistoryViews, ACommitUndoneAndRedoneAgainAndAgainAddsNothing)
{
    CDictionary d;
    FillNumbered(d, 10, 30);
    CEditHistory h;
    Commit(d, h, 4, "Nouveau texte");
    CStepResult result;
    ASSERT_TRUE(h.Undo(d, result));
    ASSERT_TRUE(h.Redo(d, result));
    const size_t nTextBytes = d.GetTexts().GetAllocated();
    const size_t nHistoryBytes = h.GetMemoryUsage();
    for (int round = 0; round < 50; round++)
    {
        ASSERT_TRUE(h.Undo(d, result));
        EXPECT_EQ(std::string("Valeur 000004 vvvvvvvvvvvvvvvv"), std::string(d.GetTranslation(4)));
        ASSERT_TRUE(h.Redo(d, result));
        EXPECT_EQ(std::string("Nouveau texte"), std::string(d.GetTranslation(4)));
    }
    EXPECT_EQ(nTextBytes, d.GetTexts().GetAllocated());
    EXPECT_EQ(nHistoryBytes, h.GetMemoryUsage());
}

// The history must never read texts that are gone: after the dictionary was cleared, loaded or swapped
// (each frees or hands away the arena its steps name), Undo and Redo refuse and leave it as it is.
TEST(EditHistoryViews, StepsWhoseTextsAreGoneAreNotTaken)
{
    CTestFolder dir;
    const std::string path = dir.Path("main.dic");
    WriteFileBytes(path, DictionaryText("[x]\r\n[y]\r\n[z]\r\n", {"Alpha", "Un", "", "Beta", "Deux", ""}));
    const struct
    {
        const char* comment;
        bool bUndoFirst; // the step to check is one undone (Redo), else one done (Undo)
        void (*pfnLoseTexts)(CDictionary& d, const std::string& path);
    } cases[] = {
        {"cleared, Undo", false, [](CDictionary& d, const std::string&) { d.Clear(); }},
        {"loaded again, Undo", false, [](CDictionary& d, const std::string& p) { ASSERT_TRUE(d.Load(p.c_str())); }},
        {"loaded again, Redo", true, [](CDictionary& d, const std::string& p) { ASSERT_TRUE(d.Load(p.c_str())); }},
        {"swapped with another read, Undo", false,
         [](CDictionary& d, const std::string& p) {
             CDictionary read;
             ASSERT_TRUE(read.Load(p.c_str()));
             d.Swap(read);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        CDictionary d;
        ASSERT_TRUE(d.Load(path.c_str()));
        CEditHistory h;
        ReplaceAll(d, h, "n", "N");
        CStepResult result;
        if (c.bUndoFirst)
        {
            ASSERT_TRUE(h.Undo(d, result));
        }
        c.pfnLoseTexts(d, path);
        const EntryMap before = Entries(d);
        EXPECT_FALSE(c.bUndoFirst ? h.Redo(d, result) : h.Undo(d, result));
        EXPECT_EQ(before, Entries(d));
        EXPECT_FALSE(h.CanUndo());
        EXPECT_FALSE(h.CanRedo());
        EXPECT_FALSE(h.IsAtSaved());
    }
}
