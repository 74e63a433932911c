/*
 * Checks that the harness runs, with code page 1252 and windows under Win32.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
TEST(Harness, CodePage) { EXPECT_EQ(1252u, GetACP()); HWND h = CreateWindowA("STATIC","x",WS_POPUP,0,0,10,10,0,0,0,0); EXPECT_TRUE(h!=0); DestroyWindow(h);}
#else
TEST(Harness, Native) { int a[2]={0,1}; EXPECT_EQ(1, a[1]); }
#endif
