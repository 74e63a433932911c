// CXmlReader: a small strict pull reader of XML 1.0 documents in UTF-8 (no document type declarations).
#pragma once

#include "framework/base/Afx.h"

#include <string>
#include <utility>
#include <vector>

// Reads a whole document held in memory token by token and refuses whatever is not well-formed: tags
// that do not match, a second root, text outside the root, an attribute given twice, an unknown entity,
// a character XML does not allow, bytes that are not UTF-8, and a document that ends early. A document
// type declaration without an internal subset is passed over; one with declarations is refused (no
// entity is ever expanded).
class CXmlReader
{
public:
    enum Token
    {
        tokenStart, // a start tag (an empty-element tag gives tokenStart and then tokenEnd)
        tokenEnd,   // an end tag
        tokenText,  // character data between tags: text, references and CDATA sections, line ends as '\n'
        tokenDone,  // the end of the document, after the root element
        tokenError  // not well-formed: GetError, GetErrorLine
    };

    CXmlReader(const char* pData, size_t nLength);

    Token Next();
    // After a tokenStart: reads to the element's end tag and appends the text of it and of every element
    // inside it to rText. FALSE on an error.
    BOOL ReadElementText(std::string& rText);
    // After a tokenStart: reads past the element's end tag. FALSE on an error.
    BOOL SkipElement();

    // The element of the last tokenStart or tokenEnd, with its prefix ("xml:lang" stays so).
    const std::string& GetName() const { return m_strName; }
    // The name without its namespace prefix.
    std::string GetLocalName() const;
    // Whether the name without its prefix is pszName.
    BOOL IsLocalName(const char* pszName) const;
    // The value of an attribute of the last start tag; NULL when it has none of that name.
    const std::string* GetAttribute(const char* pszName) const;
    const std::string& GetText() const { return m_strText; }
    // The line the last token starts on, from 1.
    int GetLine() const { return m_nTokenLine; }
    int GetDepth() const { return static_cast<int>(m_stack.size()); }
    // The elements open now, the root first.
    const std::vector<std::string>& GetOpenElements() const { return m_stack; }
    // Whether the last tokenStart was an empty-element tag (its tokenEnd comes next).
    BOOL IsEmptyElement() const { return m_bPendingEnd; }
    // The line ends passed so far.
    int GetLinesRead() const { return m_nLine - 1; }

    // Reading one part of a larger document. SetPartStart: the data begins between two tags inside these
    // open elements (the root first). SetPartEnd: the data ends between two tags, where exactly these
    // elements are open; the end is then tokenDone, and anything else open there an error.
    void SetPartStart(const std::vector<std::string>& openElements);
    void SetPartEnd(const std::vector<std::string>& openElements);

    const std::string& GetError() const { return m_strError; }
    int GetErrorLine() const { return m_nErrorLine; }

private:
    Token Fail(const std::string& strReason);
    Token Fail(const std::string& strReason, int nLine);
    BOOL ReadName(std::string& rName);
    void SkipBlanks();
    BOOL AppendReference(std::string& rOut);
    BOOL AppendChar(std::string& rOut); // one character of the data, checked, line ends normalised
    Token ReadMarkup();
    Token ReadStartTag();
    Token ReadEndTag();
    BOOL SkipComment();
    BOOL SkipProcessingInstruction();
    BOOL SkipDoctype();
    BOOL ReadCData(std::string& rOut);
    BOOL StartsWith(const char* psz) const;

    const char* m_p;
    const char* m_pEnd;
    int m_nLine;
    int m_nTokenLine;
    std::string m_strName;
    std::string m_strText;
    std::vector<std::pair<std::string, std::string>> m_attributes; // the first m_nAttributes are the tag's
    size_t m_nAttributes;
    std::vector<std::string> m_stack;
    BOOL m_bRootSeen;
    BOOL m_bPendingEnd; // an empty-element tag: its tokenEnd comes next
    BOOL m_bFailed;
    BOOL m_bPartEnd;
    std::vector<std::string> m_partEnd; // the elements open where a part ends
    std::string m_strError;
    int m_nErrorLine;
};
