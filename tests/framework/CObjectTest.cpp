// Tests of runtime classes (kind tests, dynamic creation, lookup by name, downcasts) and of the modal seam.
#include "framework/base/AfxModal.h"
#include "framework/base/CObject.h"
#include "framework/base/CFile.h"
#include "framework/base/CStdioFile.h"

#include <gtest/gtest.h>

namespace {

// The three classes differ in their macro: this one supports kind tests only, CCircle can also be
// created at run time, and CSquare can be serialized as well. CCircle and CSquare are siblings, so
// each serves as the wrong kind for the other.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // A value other than zero, so a test can tell that a created object went through its
    // constructor.
    int m_nRadius = 3;
};

class CSquare : public CShape {
    DECLARE_SERIAL(CSquare)
};

}  // namespace

// The second argument has to name the real base class, because kind tests climb the chain these
// macros set up. The 2 for CSquare is its schema number, checked below.
IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_SERIAL(CSquare, CShape, 2)

namespace {

TEST(RuntimeClass, KindTestsFollowTheBaseChain)
{
    CCircle circle;
    // Asked through the base pointer, so the answers must come from the object and not from the
    // type of the variable.
    CObject* p = &circle;
    EXPECT_EQ(RUNTIME_CLASS(CCircle), p->GetRuntimeClass());
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(p->IsKindOf(RUNTIME_CLASS(CSquare)));
    // The chain ends in a null base above CObject; a null argument must not count as a match with
    // that end.
    EXPECT_FALSE(p->IsKindOf(NULL));
    EXPECT_STREQ("CCircle", p->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ((int)sizeof(CCircle), RUNTIME_CLASS(CCircle)->m_nObjectSize);
    // Being creatable is not enough to be serializable: that takes the SERIAL pair of macros, as
    // in CSquare.
    EXPECT_FALSE(circle.IsSerializable());

    CSquare square;
    EXPECT_TRUE(square.IsSerializable());
    EXPECT_EQ(2u, RUNTIME_CLASS(CSquare)->m_wSchema);

    CStdioFile file;   // the framework's own classes carry runtime classes too
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CFile)));
}

TEST(RuntimeClass, CreateObjectOnlyForCreatableClasses)
{
    // The caller owns the new object. Deleting it through a CObject pointer relies on a virtual
    // destructor.
    CObject* p = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(3, static_cast<CCircle*>(p)->m_nRadius);
    delete p;
    // CShape has only the DYNAMIC macros, so there is nothing to create it with and the result is
    // null.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());
    // The SERIAL macros include dynamic creation, so CSquare needs no DYNCREATE of its own.
    CObject* q = RUNTIME_CLASS(CSquare)->CreateObject();
    EXPECT_NE(nullptr, q);
    delete q;
}

TEST(RuntimeClass, FromNameFindsRegisteredClasses)
{
    EXPECT_EQ(RUNTIME_CLASS(CCircle), CRuntimeClass::FromName("CCircle"));
    EXPECT_EQ(RUNTIME_CLASS(CObject), CRuntimeClass::FromName("CObject"));
    // The lookup compares names exactly, with upper and lower case kept apart. An unknown name and
    // a null name both give null.
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("ccircle"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(NULL));
    // Name to class to object: the way to create something when only the text of its class name is
    // known.
    CObject* p = CRuntimeClass::FromName("CSquare")->CreateObject();
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CSquare)));
    delete p;
}

TEST(RuntimeClass, Downcasts)
{
    CCircle circle;
    CObject* p = &circle;
    EXPECT_EQ(&circle, DYNAMIC_DOWNCAST(CCircle, p));
    // A cast to a class in the middle of the chain works too, not only one to the exact class.
    EXPECT_EQ(&circle, DYNAMIC_DOWNCAST(CShape, p));
    // A wrong kind gives null here, so the result has to be checked. STATIC_DOWNCAST below is for
    // places where the kind is already known.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CSquare, p));
    CObject* none = NULL;
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CCircle, none));
    EXPECT_EQ(&circle, STATIC_DOWNCAST(CCircle, p));
}

// ---- The modal seam ----

TEST(ModalSeam, MessageBoxGoesToTheHandlerWithCaptionAndIcon)
{
    CScopedModalHandler handler;
    // One answer for four boxes: the first box uses it up and the later ones get their first
    // button. IDCANCEL is not the first button, so it can only have come from the queue.
    handler.QueueAnswer(IDCANCEL);
    EXPECT_EQ(IDCANCEL, AfxMessageBox("Leading spaces will be deleted.  Continue?", MB_OKCANCEL));
    EXPECT_EQ(IDOK, AfxMessageBox("Closing brace '}' is not found"));   // queue empty: first button
    EXPECT_EQ(IDYES, AfxMessageBox("Save?", MB_YESNO));
    EXPECT_EQ(IDOK, AfxMessageBox("Stop", MB_OK | MB_ICONSTOP));

    ASSERT_EQ(4u, handler.m_requests.size());
    const CModalRequest& r0 = handler.m_requests[0];
    EXPECT_EQ(CModalRequest::messageBox, r0.kind);
    EXPECT_STREQ("Leading spaces will be deleted.  Continue?", r0.strText);
    EXPECT_STREQ("Tarvolen", r0.strCaption);
    // A box without an icon gets one by its buttons: a question mark for MB_YESNO, an exclamation
    // mark for MB_OK and MB_OKCANCEL.
    EXPECT_EQ((UINT)(MB_OKCANCEL | MB_ICONEXCLAMATION), r0.nType);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONEXCLAMATION), handler.m_requests[1].nType);
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), handler.m_requests[2].nType);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONSTOP), handler.m_requests[3].nType);   // a given icon is kept
}

TEST(ModalSeam, CaptionAndOwnerComeFromTheApplication)
{
    CScopedModalHandler handler;
    AfxSetModalCaption("Tarvolen - test.dic");
    // Not a real window, only a value to recognise again. It is static so that the lambda can use
    // it without a capture and still convert to a plain function pointer.
    static HWND s_hOwner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    AfxSetModalOwnerProc([]() { return s_hOwner; });
    AfxMessageBox("x");
    // Null brings back the default caption and no owner. Both settings outlive the handler, so
    // without these two calls later tests would see them.
    AfxSetModalCaption(NULL);
    AfxSetModalOwnerProc(NULL);
    AfxMessageBox("y");
    ASSERT_EQ(2u, handler.m_requests.size());
    EXPECT_STREQ("Tarvolen - test.dic", handler.m_requests[0].strCaption);
    EXPECT_EQ(s_hOwner, handler.m_requests[0].hOwner);
    EXPECT_STREQ("Tarvolen", handler.m_requests[1].strCaption);
    EXPECT_EQ(nullptr, handler.m_requests[1].hOwner);
}

TEST(ModalSeam, ScopedHandlersNestAndRestore)
{
    // Expects the real handler at the start, so handlers set by earlier tests must have been taken
    // down.
    CModalHandler* pReal = AfxGetModalHandler();
    EXPECT_EQ(AfxGetRealModalHandler(), pReal);
    {
        // Answers through a function instead of a queue. IDNO is not the default for MB_YESNO, so
        // it proves that the function was asked.
        CScopedModalHandler outer([](CModalRequest&) -> INT_PTR { return IDNO; });
        {
            CScopedModalHandler inner;
            inner.QueueAnswer(IDRETRY);
            EXPECT_EQ(IDRETRY, AfxMessageBox("inner", MB_RETRYCANCEL));
            // The innermost handler takes the request alone; nothing is passed on to the outer
            // one.
            EXPECT_EQ(0u, outer.m_requests.size());
        }
        // Leaving the scope brings back the handler that was active before, not the real one.
        EXPECT_EQ(&outer, AfxGetModalHandler());
        EXPECT_EQ(IDNO, AfxMessageBox("outer", MB_YESNO));
        ASSERT_EQ(1u, outer.m_requests.size());
        EXPECT_STREQ("outer", outer.m_requests[0].strText);
    }
    EXPECT_EQ(pReal, AfxGetModalHandler());
    // The setter returns the handler it replaces, which is how a scope can remember what to
    // restore.
    EXPECT_EQ(pReal, AfxSetModalHandler(NULL));
}

TEST(ModalSeam, DefaultAnswerIsTheFirstButton)
{
    struct Row {
        UINT nType;
        INT_PTR answer;
    };
    static const Row rows[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL, IDOK}, {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL, IDYES}, {MB_YESNO, IDYES}, {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Row& r : rows) {
        CModalRequest req;
        // The icon bits are added to show that only the button bits decide: MB_YESNO with the
        // question icon is 0x24 and still answers IDYES.
        req.nType = r.nType | MB_ICONQUESTION;
        EXPECT_EQ(r.answer, AfxDefaultModalAnswer(req)) << r.nType;
    }
}

#ifndef _WIN32
// Natively the real handler prints the message and answers with the first button.
TEST(ModalSeam, NativeRealHandlerPrintsToStderr)
{
    // The capture has to start before the box and be fetched before the checks, so that it holds
    // the handler's output only.
    testing::internal::CaptureStderr();
    int n = AfxMessageBox("Closing brace '}' is not found in a.rc, line 3\n", MB_OKCANCEL);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(IDOK, n);
    // Searched for, not compared whole, so the handler may lay out caption and text as it likes.
    EXPECT_NE(std::string::npos, err.find("Closing brace '}' is not found in a.rc, line 3"));
    EXPECT_NE(std::string::npos, err.find("Tarvolen"));
}
#endif

}  // namespace
