// CRecoveryFile: a journal of a document's unsaved changes, held open (and so locked) by its writer.
#pragma once

#include "framework/base/Afx.h"

#include <atomic>
#include <string>
#include <vector>

class CDictionary;

// Record types of a recovery journal. A record is its type and payload length (32-bit, little-endian),
// the payload, and the CRC-32 of the three. Texts in a payload are a 32-bit length and the bytes.
enum
{
    RR_DOCUMENT = 1,    // the document's full path; empty for an untitled document
    RR_SAVE_REFUSAL = 2, // why Save may not write over the file the dictionary was read from (empty: it may)
    RR_BASE_EMPTY = 3,  // the changes start from an empty dictionary
    RR_BASE_FILE = 4,   // the bytes of the dictionary file the changes start from
    RR_BASE_PATH = 5,   // the changes start from the file at the document's path as it is then
    RR_SNAPSHOT = 6,    // the whole dictionary: language, author, note, the count, each source and translation
    RR_PROPERTIES = 7,  // language, author and note
    RR_TRANSLATION = 8  // a source text and its translation; the entry is added when it is missing
};

// What a journal holds, as far as its records are whole and their checksums right.
struct CRecoveryContents
{
    BOOL bDocument;            // a document record was found
    CString strPath;           // the document's path; empty: untitled
    CString strSaveRefusal;    // the last refusal recorded
    int nChanges;              // change records after the base (snapshots, properties, translations)
    BOOL bDamaged;             // a torn or damaged record ended the reading early
    ULONGLONG nGoodLength;     // where the last whole record ends
    std::string data;          // the whole records, header included

    CRecoveryContents() : bDocument(FALSE), nChanges(0), bDamaged(FALSE), nGoodLength(0) {}
};

class CRecoveryFile
{
public:
    CRecoveryFile();
    // Closes the file and leaves it where it is: the lock is gone, the next start may offer it.
    ~CRecoveryFile();

    // A new, empty journal with a unique name in the folder (made when missing), held open.
    BOOL Create(LPCSTR lpszFolder);
    // Opens a journal another program wrote, for this one: FALSE when it cannot be opened, with
    // ERROR_SHARING_VIOLATION when its writer still runs (holds it).
    BOOL Claim(LPCSTR lpszPath);
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    const CString& GetPath() const { return m_strPath; }
    void Close();
    // Deletes the file and closes it.
    BOOL Discard();

    // Appends whole records at the end of the file.
    BOOL Append(const std::string& records);
    // Appends one record made of its type and payload here (the checksum of a large one takes a while).
    BOOL AppendRecord(DWORD nType, const std::string& payload);
    // Appends a base record with the bytes of the dictionary file, when the file is still the one
    // stamped; else (or when pCancel is or becomes set) a record that names the document's path as
    // the base. FALSE when the journal could not be written.
    BOOL AppendBaseFile(LPCSTR lpszPath, const CFileStamp& stamp, const std::atomic<bool>* pCancel);
    BOOL Flush();

    // Reads the records from the start, up to the first torn or damaged one.
    BOOL Read(CRecoveryContents& rContents);
    // Cuts the file after its last whole record (a torn record at its end is removed), so that
    // records appended next are read.
    BOOL TruncateTo(ULONGLONG nLength);

    // Rebuilds the dictionary from the base and the changes of the contents: FALSE when the base
    // cannot be read (a base file record that cannot be written to lpszTempFolder for reading, or a
    // path that cannot be loaded: the dictionary then holds the changes alone).
    static BOOL Replay(const CRecoveryContents& contents, CDictionary& rDict, LPCSTR lpszTempFolder);

    // The journals in a folder (full paths), in name order.
    static std::vector<CString> List(LPCSTR lpszFolder);

    // Records, appended to rOut.
    static void AddDocument(std::string& rOut, LPCSTR lpszPath);
    static void AddSaveRefusal(std::string& rOut, LPCSTR lpszRefusal);
    static void AddBaseEmpty(std::string& rOut);
    static void AddBasePath(std::string& rOut);
    static void AddSnapshot(std::string& rOut, const CDictionary& dict);
    // The payload of a snapshot record, for AppendRecord.
    static std::string SnapshotPayload(const CDictionary& dict);
    static void AddProperties(std::string& rOut, const CDictionary& dict);
    static void AddTranslation(std::string& rOut, const CString& strSource, const CString& strTranslation);
    static void AddRecord(std::string& rOut, DWORD nType, const std::string& payload);

    static DWORD Crc32(DWORD nCrc, const void* p, size_t n);

private:
    CRecoveryFile(const CRecoveryFile&) = delete;
    CRecoveryFile& operator=(const CRecoveryFile&) = delete;

    BOOL WriteAll(const void* p, size_t n);

    HANDLE m_hFile;
    CString m_strPath;
};
