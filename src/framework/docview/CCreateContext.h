// CCreateContext: what a frame needs to make its view: the view's class and the document.
#pragma once

#include "framework/base/CObject.h"

class CDocument;
class CDocTemplate;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = NULL;   // the view to create
    CDocument* m_pCurrentDoc = NULL;         // the document the view shows; not owned
    CDocTemplate* m_pNewDocTemplate = NULL;  // not owned
};
