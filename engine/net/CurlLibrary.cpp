/*
 * Fills a table of libcurl function pointers at run time and hands out that one table for the life
 * of the process. The first Get makes the only attempt; its result, good or bad, stays in a static
 * record that later calls and IsOpen read without a lock. The library handle is never closed, so
 * the pointers stay valid.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct Opened {
  CurlLibrary library{};
  bool tried = false;
  bool ok = false;
  std::string error;
};

Opened& State() {
  static Opened state;
  return state;
}

// Looks up one symbol and stores it with the slot's own type. On a miss the slot is left alone and
// the error names the symbol; the && chain in Get then stops at the first one missing.
template <class F>
bool Take(void* handle, const char* name, F& slot, std::string& error) {
  void* f = ::dlsym(handle, name);
  if (!f) {
    error = std::string("libcurl has no ") + name;
    return false;
  }
  slot = reinterpret_cast<F>(f);
  return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* why) {
  Opened& s = State();
  if (!s.tried) {
    // Set before the attempt, so a failure is not tried again and is logged once.
    s.tried = true;
    // RTLD_NOW binds the library's symbols here, so an unresolved one fails the open rather than a
    // later transfer; RTLD_LOCAL keeps its symbols out of other libraries' lookups.
    void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = ::dlerror();
      s.error = std::string("cannot open libcurl: ") + (e ? e : "unknown error");
    } else {
      CurlLibrary& l = s.library;
      std::string& e = s.error;
      s.ok = Take(handle, "curl_global_init", l.global_init, e) && Take(handle, "curl_global_cleanup", l.global_cleanup, e) &&
             Take(handle, "curl_easy_init", l.easy_init, e) && Take(handle, "curl_easy_setopt", l.easy_setopt, e) &&
             Take(handle, "curl_easy_getinfo", l.easy_getinfo, e) && Take(handle, "curl_easy_perform", l.easy_perform, e) &&
             Take(handle, "curl_easy_pause", l.easy_pause, e) && Take(handle, "curl_easy_cleanup", l.easy_cleanup, e) &&
             Take(handle, "curl_easy_strerror", l.easy_strerror, e) && Take(handle, "curl_slist_append", l.slist_append, e) &&
             Take(handle, "curl_slist_free_all", l.slist_free_all, e) && Take(handle, "curl_multi_init", l.multi_init, e) &&
             Take(handle, "curl_multi_add_handle", l.multi_add_handle, e) &&
             Take(handle, "curl_multi_remove_handle", l.multi_remove_handle, e) &&
             Take(handle, "curl_multi_perform", l.multi_perform, e) && Take(handle, "curl_multi_info_read", l.multi_info_read, e) &&
             Take(handle, "curl_multi_cleanup", l.multi_cleanup, e) && Take(handle, "curl_multi_strerror", l.multi_strerror, e);
      if (s.ok && l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        s.ok = false;
        e = "libcurl's global set-up failed";
      }
    }
    if (!s.ok) Debug::LogError("WebRequest: " + s.error);
  }
  // A caller's text is touched on failure only.
  if (!s.ok && why) *why = s.error;
  return s.ok ? &s.library : nullptr;
}

bool CurlLibrary::IsOpen() { return State().ok; }

}  // namespace engine
