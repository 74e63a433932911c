// CDictionary: the entries of a translation dictionary, their lookup table, display order and file I/O.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"
#include "framework/base/CSafeSaveFile.h"
#include "dictionary/CEntryStore.h"
#include "dictionary/CEntryText.h"
#include "dictionary/CSourceTable.h"

#include <vector>

class CTextFile;
struct CMergeEntry;
class CTextFinder;

// Reader flags: which entries of a dictionary file ReadEntries takes.
enum
{
    DRF_REPLACE = 0x01,          // take an entry whose source text is already in the lookup table
    DRF_ADD = 0x02,              // take an entry whose source text is not yet in the lookup table
    DRF_NEW_UNTRANSLATED = 0x04, // a new entry that is taken enters with an empty translation
    DRF_FILL_EMPTY_ONLY = 0x08,  // an existing entry is taken only if its present translation is empty
    DRF_PROPERTIES = 0x10,       // the file's Language, Author and Note replace the dictionary's own
    DRF_KEEP_LOSSY = 0x20,       // an entry whose texts lost characters is taken, '?' in their place;
                                 // without it such an entry is passed over
    DRF_OPEN = DRF_REPLACE | DRF_ADD | DRF_PROPERTIES | DRF_KEEP_LOSSY, // opening a file
    DRF_GET_NEW_WORDS = DRF_ADD | DRF_NEW_UNTRANSLATED,          // "Get new words..."
    DRF_GET_TRANSLATIONS = DRF_REPLACE | DRF_FILL_EMPTY_ONLY     // "Get Translations"
};

// A later block of a source text already given in the same file. The last block wins.
struct CSourceRepeat
{
    CString strSource;
    int nLine;        // the line of this block's source text
    int nEarlierLine; // the line of the block before it with the same source text
    int nKeptLine;    // the line of the last block, whose translation is kept
    BOOL bDiffer;     // this block's translation differs from the earlier block's
};

// What reading a dictionary file found that its user must be told: entries whose texts lost characters
// the code page cannot hold, source texts given twice, and source texts whose leading blanks were removed.
struct CReadReport
{
    enum
    {
        namedEntries = 5 // entries of each list that keep their source text (and lost characters)
    };
    struct CEntryLine
    {
        CString strSource; // kept for the first namedEntries of a list only
        int nLine;         // the line of the source text, from 1
        CLostCharacters lost;
    };

    CReadReport() : m_nLossy(0) {}
    void Clear();

    // Entries whose source text or translation lost characters ('?' stands in their place); a reader
    // without DRF_KEEP_LOSSY passed them over (an entry that would have taken its lossy translation).
    int m_nLossy;
    std::vector<CEntryLine> m_arrLossy; // the first namedEntries of them
    CLostCharacters m_lost;             // every character lost, all entries together
    // Only on opening (ReadEntries into an empty dictionary): every repeated block, in file order.
    std::vector<CSourceRepeat> m_arrRepeats;
    // Every source text whose leading blanks were removed, in file order.
    std::vector<CEntryLine> m_arrBlanks;
};

// Save flags.
enum
{
    DSF_OVERWRITE_CHANGED = 0x01 // write over the dictionary's file even though another program changed it
};

class CDictionary
{
public:
    CDictionary();
    virtual ~CDictionary();

    // The entries, read-only. A position is an entry's place in the arrays (0 .. GetCount()-1); a row
    // is its place in the display order (0 .. GetShownCount()-1), GetEntryAtRow giving the position.
    int GetCount() const { return m_nCount; }
    int GetShownCount() const { return m_nShown; }
    // The texts stay where they are until Clear or the next Load; an edit adds the new text elsewhere.
    CEntryText GetSource(int nPos) const { return m_store.GetSource(nPos); }
    CEntryText GetTranslation(int nPos) const { return m_store.GetTranslation(nPos); }
    int GetEntryAtRow(int nRow) const { return static_cast<int>(m_pOrder[nRow]); }
    // The display order as an array, for loops over every row.
    const UINT* GetRowOrder() const { return m_pOrder; }
    // The position of the entry whose source text is the n bytes at p (exactly), or -1.
    int FindEntry(const char* p, int n) const { return m_table.Find(p, n); }
    int FindEntry(LPCSTR lpszSource) const;
    // Ask for the memory of an entry's place in the store, and of its texts, before a loop over the rows
    // reaches it (CDictionaryBulk.cpp); a position outside 0 .. GetCount()-1 is passed over.
    void PrefetchEntry(int nPos) const;
    void PrefetchTexts(int nPos) const;
    // The lookup table: source text -> translation, including what StoreEntry added since the last rebuild.
    const CSourceTable& GetTable() const { return m_table; }

    // The file's properties.
    const CString& GetLanguage() const { return m_strLanguage; }
    const CString& GetAuthor() const { return m_strAuthor; }
    const CString& GetNote() const { return m_strNote; }
    void SetLanguage(const CString& strLanguage) { m_strLanguage = strLanguage; }
    void SetAuthor(const CString& strAuthor) { m_strAuthor = strAuthor; }
    void SetNote(const CString& strNote) { m_strNote = strNote; }

    // The entries whose translation is empty, kept as translations change (translations change
    // through SetTranslation, AppendEntry and the rebuild), so that it costs nothing to ask.
    int GetUntranslatedCount() const { return m_nUntranslated; }

    void Clear();
    // Exchanges everything the two dictionaries hold (CDictionarySwap.cpp): a file is read into a new
    // dictionary and swapped in only once it was read whole.
    void Swap(CDictionary& other);
    BOOL Load(LPCSTR lpszPath);
    // The same, telling in rReport what the user must hear about the file.
    BOOL Load(LPCSTR lpszPath, CReadReport& rReport);
    // Writes the file beside the target and replaces it once complete (CSafeSaveFile). A target that is
    // the file this dictionary was read from or last saved to, and that has been changed since (or was
    // changed while it was being read), is refused unless nSaveFlags holds DSF_OVERWRITE_CHANGED.
    BOOL Save(LPCSTR lpszPath, UINT nSaveFlags = 0);
    // Why the last Save failed: its problem (problemNone after a success) and the reason in words.
    CSafeSaveFile::Problem GetSaveProblem() const { return m_nSaveProblem; }
    const CString& GetSaveReason() const { return m_strSaveReason; }
    DWORD GetSaveError() const { return m_dwSaveError; }
    // The file the dictionary was read from (when its properties were taken) or last saved to, as it was
    // then; empty after Clear.
    const CString& GetFilePath() const { return m_strFilePath; }
    const CFileStamp& GetFileStamp() const { return m_fileStamp; }
    // Whether that file changed while it was being read, so that what was read may be only part of it.
    BOOL WasReadIncomplete() const { return m_bReadIncomplete; }
    BOOL MergeFile(LPCSTR lpszPath, UINT nFlags);
    BOOL MergeFile(LPCSTR lpszPath, UINT nFlags, CReadReport& rReport);
    // The same for entries read from a file of another format: each is taken or passed over by the
    // flags exactly as ReadEntries takes a block, in order, then the arrays are rebuilt.
    BOOL MergeEntries(const std::vector<CMergeEntry>& entries, UINT nFlags, CReadReport* pReport = NULL);
    // The same for entries whose source texts all differ (as an exchange file's reader hands them out):
    // into an empty dictionary they go straight into the store (CDictionaryBulk.cpp). CDictionary's own
    // StoreEntry only: a class that overrides it uses MergeEntries.
    BOOL MergeDistinctEntries(const std::vector<CMergeEntry>& entries, UINT nFlags, CReadReport* pReport = NULL);

    // Called by the reader for every entry it accepts: sets the lookup table and nothing else. (A class
    // that overrides it is handed each entry as strings; CDictionary itself keeps the file's texts as read.)
    virtual void StoreEntry(const CString& strSource, const CString& strTranslation);

    void RebuildFromTable();
    void Sort();
    // Shows only the entries whose translation is empty (bOn), or every entry, in sorted order.
    void SetNonTranslatedFilter(BOOL bOn);
    // Whether rows are left out of the display order (the filter is on and hides something).
    BOOL IsFiltered() const { return m_nShown != m_nCount; }
    // The first row after nStartRow (bDown) or before it whose source text or translation holds
    // lpszText, letter case ignored; -1 when none. The search stops at the end: it does not wrap.
    // Only rows below nRows (and below GetShownCount()) are searched.
    int FindRow(LPCSTR lpszText, int nStartRow, BOOL bDown, int nRows) const;
    // The same with the finder's options; without bSources only translations are searched.
    int FindRow(const CTextFinder& finder, int nStartRow, BOOL bDown, int nRows, BOOL bSources = TRUE) const;
    // FALSE (nothing changed) for a position outside 0 .. GetCount()-1.
    BOOL SetTranslation(int nPos, LPCSTR lpszText);
    // The same for a CString; the text is copied into the store.
    BOOL SetTranslation(int nPos, const CString& strText);
    // Adds a new, non-translated entry at the end of the arrays and of the display order.
    // FALSE (nothing changed) when the text is empty or already an entry.
    BOOL AppendEntry(const CString& strSource);
    // Removes the entries at the given positions (CDictionaryUndo.cpp): the entries after them move up
    // and keep their order, the display order loses their rows and keeps the others'. Positions outside
    // 0 .. GetCount()-1 and repeated ones are passed over. Returns the number removed.
    int RemoveEntries(const std::vector<int>& arrPositions);
    // The store's own names of an entry's texts, and the arena they are in (the undo history keeps these
    // instead of copies: a replaced text stays in the arena until Clear or the next Load).
    const CTextArena& GetTexts() const { return m_store.Texts(); }
    CTextArena::Ref GetSourceRef(int nPos) const { return m_store.At(nPos).source; }
    CTextArena::Ref GetTranslationRef(int nPos) const { return m_store.At(nPos).translation; }
    // Gives the entry a translation the arena already holds (CDictionaryUndo.cpp); FALSE for a position
    // outside 0 .. GetCount()-1.
    BOOL SetTranslationRef(int nPos, CTextArena::Ref ref);

    // Reads the tag line and the three properties; rPath receives the path the file was found under.
    static BOOL ReadHeader(LPCSTR lpszPath, CString& rLanguage, CString& rAuthor, CString& rNote,
                           CString& rPath);
    // Hands every entry of the file that the flags accept to StoreEntry; fills pReport when given.
    BOOL ReadEntries(LPCSTR lpszPath, UINT nFlags, CReadReport* pReport = NULL);
    // Walks the file's entries as the reader takes them and reports every later block of a source text
    // for which bWanted(text, length) is TRUE (a source text the caller suspects is given twice), in file
    // order. FALSE when the file cannot be read.
    template <class Wanted>
    static BOOL FindRepeats(LPCSTR lpszPath, Wanted bWanted, std::vector<CSourceRepeat>& rRepeats);

    // The sort rule: the first '&' of each text left out, ASCII letters folded, unsigned bytes,
    // a prefix first. Returns <0, 0 or >0.
    static int CompareSource(LPCSTR lpszA, LPCSTR lpszB);
    static int CompareSource(const char* pA, int nA, const char* pB, int nB);

private:
    friend class CDictionaryProbe; // tests: the invariants of the arrays and the table

    CDictionary(const CDictionary&) = delete;
    CDictionary& operator=(const CDictionary&) = delete;

    void SortOrder(UINT* pOrder, int nItems) const;
    // Sets an entry's texts in the store and the table; FALSE when no memory is left.
    BOOL StoreText(const char* pSource, int nSource, const char* pTranslation, int nTranslation);
    BOOL ReserveOrder(int nItems);
    // Load's own way in: the file's entries one after another in the store, then each repeat folded
    // into the entry of its first block (which gets the last block's translation).
    BOOL FoldRepeats(CMapStringToString* pRepeated);
    BOOL FoldShared(uint64_t* pHashes, CMapStringToString* pRepeated);
    // A merge's way: the file's entries taken one after another in file order as they are read, each
    // lookup asked for a few entries ahead.
    BOOL MergeStaged(CTextFile& file, UINT nFlags, CReadReport* pReport, CMapStringToString* pRepeated);
    // Adds an entry whose source text the table lacks (its hash given); FALSE when no memory is left.
    BOOL AddEntry(const char* pSource, int nSource, const char* pTranslation, int nTranslation, uint64_t nHash);
    // Used by the tests' probe only: a state no public member makes.
    void SetSourceForTest(int nPos, LPCSTR lpszSource);

    CString m_strLanguage;
    CString m_strAuthor;
    CString m_strNote;
    CEntryStore m_store;  // the entries at their positions, with their texts
    CSourceTable m_table; // source text -> position in m_store
    int m_nShown;         // valid positions at the front of m_pOrder (rows shown)
    int m_nCount;         // number of entries (those of m_store at the last rebuild, and those appended)
    UINT* m_pOrder;       // display order: positions in row order (malloc'ed)
    int m_nOrderSize;     // positions m_pOrder holds room for
    int m_nUntranslated;  // entries with an empty translation
    BOOL WriteContents(CFile& file) const;

    typedef BOOL (*WantedFunction)(const char* pSource, int nSource, void* pContext);
    static BOOL CollectRepeats(LPCSTR lpszPath, WantedFunction pfnWanted, void* pContext,
                               std::vector<CSourceRepeat>& rRepeats);
    // Records the file a read that took its properties came from, and whether the read took all of it.
    void NoteFileRead(const CString& strPath, const CFileStamp& stampAtOpen, const CFile& file);
    BOOL IsDictionaryFile(LPCSTR lpszPath) const;
    BOOL FailSave(CSafeSaveFile::Problem nProblem, DWORD dwError, const CString& strReason);

    CString m_strFilePath;      // full path of the file read or saved last, empty when none
    CFileStamp m_fileStamp;     // that file as it was when the read began or the save ended
    BOOL m_bReadIncomplete;     // it changed while it was being read
    CSafeSaveFile::Problem m_nSaveProblem;
    DWORD m_dwSaveError;
    CString m_strSaveReason;
};

template <class Wanted>
BOOL CDictionary::FindRepeats(LPCSTR lpszPath, Wanted bWanted, std::vector<CSourceRepeat>& rRepeats)
{
    return CollectRepeats(
        lpszPath,
        [](const char* pSource, int nSource, void* pContext) -> BOOL {
            return (*static_cast<Wanted*>(pContext))(pSource, nSource);
        },
        &bWanted, rRepeats);
}
