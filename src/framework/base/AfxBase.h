// Base definitions of the framework: the platform's types (Win32 or the POSIX shim), POSITION, ASSERT.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "framework/base/PosixShim.h"
#endif

#include <stddef.h>

// Opaque iteration position of the collections.
struct __POSITION {};
typedef __POSITION* POSITION;

#ifndef ASSERT
#if defined(_DEBUG)
#include <assert.h>
#define ASSERT(f) assert(f)
#else
#define ASSERT(f) ((void)0)
#endif
#endif

#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif
