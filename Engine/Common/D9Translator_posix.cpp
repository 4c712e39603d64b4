// The translator through the C run time's _set_se_translator (on Linux the
// platform layer's, over POSIX signals).
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Translator.h"

namespace {

_se_translator_function g_previous = nullptr;

} // namespace

void D9_TranslatorInstall()
{
    g_previous = _set_se_translator(D9_TranslateException);
}

void D9_TranslatorRestore()
{
    _set_se_translator(g_previous);
    g_previous = nullptr;
}
