// CurlLibrary: libcurl, opened when the first transfer needs it rather than at start-up.
//
// libcurl brings some thirty shared libraries of its own (TLS, Kerberos, LDAP, ...) whose
// loading and set-up cost a start-up more than the rest of the engine's libraries together
// (about 4-5 ms and 8.5 MiB resident). So the engine does not link it, and plain http://
// requests do not use it at all (the own client, PlainHttp.h): only https://, and what the
// own client leaves to it (WebRequest.h, "Transports"), do. The first call of Get opens
// "libcurl.so.4", takes the functions below and runs libcurl's global set-up once. Only net/
// uses it. Main thread only, like WebRequest.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  void (*global_cleanup)();
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  CURLcode (*easy_perform)(CURL* easy);
  CURLcode (*easy_pause)(CURL* easy, int bitmask);
  void (*easy_cleanup)(CURL* easy);
  const char* (*easy_strerror)(CURLcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
  CURLMcode (*multi_cleanup)(CURLM* multi);
  const char* (*multi_strerror)(CURLMcode code);

  // The library, opened and set up on the first call; null when it cannot be opened
  // (`why` then says why; the reason is logged once).
  static const CurlLibrary* Get(std::string* why = nullptr);
  // Whether Get has opened it (no attempt is made here).
  static bool IsOpen();
};

}  // namespace engine
