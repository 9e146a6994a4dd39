#pragma once
// Helpers the Windows functions share for their "A" buffers and names. The
// text is UTF-8; buffers count bytes and a cut never splits a character.

#include <cstddef>
#include <string>
#include <string_view>

namespace win::text {

// The longest prefix of text, at most maxBytes long, that ends on a character
// boundary.
std::size_t fitPrefix(std::string_view text, std::size_t maxBytes);
// Copies text into buffer as Windows does: at most size - 1 bytes and a NUL.
// Returns the bytes copied (without the NUL); nothing is written when size <= 0.
int copyOut(std::string_view text, char* buffer, long size);
// A string from a NUL-ended buffer; "" for a null pointer.
std::string fromBuffer(const char* s);
// (Windows compares names -- registry keys and values, INI sections and keys,
// window classes, clipboard formats -- with VB's text compare: vb::textEquals.)

}  // namespace win::text
