// Leaks of system libraries that the leak checker must not count against this suite.
//
// fontconfig 2.14 loses 288 bytes of its parsed configuration once a font is matched (any
// FcFontMatch; reproducible with fontconfig alone). Its frames carry no frame pointers, so
// under fast unwinding the module name is all the report has to match on.

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
