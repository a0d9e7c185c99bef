/*
 * Keeps the licence notices of the libraries as one fixed, ordered list of string pieces and hands
 * them out in two forms: written piece by piece to a stdio stream, or joined into one std::string.
 * Both forms walk the same kNotices array in the same order, so the stream output and the string
 * hold the same bytes. A text shared by several libraries is defined once and listed again for
 * each library that uses it. Nothing is built until a caller asks, and no state changes between
 * calls.
 */
#include "services/license_notices.h"

// The texts are those the libraries publish for redistribution (as Debian ships them in
// /usr/share/doc/<package>/copyright), in lines of at most 75 characters, ASCII only.

namespace {

// A line of hyphens ending in a newline, placed between library blocks in the list below.
constexpr char kSeparator[] =
    "---------------------------------------------------------------------------\n";

// Inside a raw string the quotes and line breaks stay as written. The closing delimiter follows
// the last newline, so the text ends in exactly one line feed.
constexpr char kMitLicense[] =
    R"(Permission is hereby granted, free of charge, to any person obtaining a
copy of this software and associated documentation files (the "Software"),
to deal in the Software without restriction, including without limitation
the rights to use, copy, modify, merge, publish, distribute, sublicense,
and/or sell copies of the Software, and to permit persons to whom the
Software is furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING
FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
DEALINGS IN THE SOFTWARE.
)";

// This text ends in a blank line, unlike the MIT text, so an empty line comes before the separator
// that follows it.
constexpr char kPcre2License[] = R"(Copyright (c) 1997-2022 University of Cambridge.
Copyright (c) Zoltan Herczeg. All rights reserved.

Redistribution and use in source and binary forms, with or without
modification, are permitted provided that the following conditions are met:

    * Redistributions of source code must retain the above copyright
      notice, this list of conditions and the following disclaimer.

    * Redistributions in binary form must reproduce the above copyright
      notice, this list of conditions and the following disclaimer in the
      documentation and/or other materials provided with the distribution.

    * Neither the name of the University of Cambridge nor the names of any
      contributors may be used to endorse or promote products derived from
      this software without specific prior written permission.

THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "AS IS"
AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE
IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE
ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT OWNER OR CONTRIBUTORS BE
LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR
CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF
SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS
INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN
CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE)
ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE
POSSIBILITY OF SUCH DAMAGE.

)";

// The doubled backquotes and the single quote are ordinary characters inside the raw string and
// are printed as they stand.
constexpr char kOggVorbisLicense[] = R"(Copyright (c) 2002-2020, Xiph.org Foundation
Redistribution and use in source and binary forms, with or without
modification, are permitted provided that the following conditions
are met:

- Redistributions of source code must retain the above copyright
notice, this list of conditions and the following disclaimer.

- Redistributions in binary form must reproduce the above copyright
notice, this list of conditions and the following disclaimer in the
documentation and/or other materials provided with the distribution.
- Neither the name of the Xiph.org Foundation nor the names of its
contributors may be used to endorse or promote products derived from
this software without specific prior written permission.

THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS
``AS IS'' AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT
LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR
A PARTICULAR PURPOSE ARE DISCLAIMED.  IN NO EVENT SHALL THE FOUNDATION
OR CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL,
SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT
LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE,
DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY
THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT
(INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE
OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.
)";

// A short credit rather than a full licence, ending in a newline like the other blocks.
constexpr char kFreeTypeCredit[] = R"(Portions of this software are copyright (c) 2022 The FreeType
Project (www.freetype.org).  All rights reserved.
)";

constexpr char kFontconfigLicense[] = R"(Copyright (c) 2001,2003 Keith Packard

Permission to use, copy, modify, distribute, and sell this software and its
documentation for any purpose is hereby granted without fee, provided that
the above copyright notice appear in all copies and that both that
copyright notice and this permission notice appear in supporting
documentation, and that the name of Keith Packard not be used in
advertising or publicity pertaining to distribution of the software without
specific, written prior permission.  Keith Packard makes no
representations about the suitability of this software for any purpose.  It
is provided "as is" without express or implied warranty.

KEITH PACKARD DISCLAIMS ALL WARRANTIES WITH REGARD TO THIS SOFTWARE,
INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS, IN NO
EVENT SHALL KEITH PACKARD BE LIABLE FOR ANY SPECIAL, INDIRECT OR
CONSEQUENTIAL DAMAGES OR ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE,
DATA OR PROFITS, WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER
TORTIOUS ACTION, ARISING OUT OF OR IN CONNECTION WITH THE USE OR
PERFORMANCE OF THIS SOFTWARE.
)";

// This notice refers the reader to an outside copy of its licence instead of holding the licence
// text.
constexpr char kGStreamerLicense[] =
    R"(GStreamer is free software; it can be redistributed and/or modified under
the terms of the GNU Library General Public License as published by the
Free Software Foundation, version 2 of the License or any later version.
On Debian systems the licence is in /usr/share/common-licenses/LGPL-2.
Its source code is available from https://gstreamer.freedesktop.org/.
)";

// In the order written; a separator follows every block but the last.
constexpr const char* kNotices[] = {
    "mruby is used by this software.\n\n",
    "Copyright (c) 2010-2021, mruby developers\n\n",
    kMitLicense,
    kSeparator,
    "JSON for Modern C++ is used by this software.\n\n",
    "Copyright (c) 2013-2022 Niels Lohmann\n\n",
    kMitLicense,
    kSeparator,
    "PCRE2 is used by this software.\n\n",
    kPcre2License,
    kSeparator,
    "libpng is used by this software.\n",
    kSeparator,
    "zlib is used by this software.\n",
    kSeparator,
    "Ogg Vorbis is used by this software.\n\n",
    kOggVorbisLicense,
    kSeparator,
    "SDL2 is used by this software.\n",
    kSeparator,
    "FreeType is used by this software.\n\n",
    kFreeTypeCredit,
    kSeparator,
    "Fontconfig is used by this software.\n\n",
    kFontconfigLicense,
    kSeparator,
    "GStreamer is used by this software.\n\n",
    kGStreamerLicense,
    kSeparator,
    "This software is based in part on the work of the Independent JPEG Group.\n",
};

}  // namespace

// fputs results are ignored, so a failed write gives the caller no sign.
void WriteLicenseNotices(FILE* stream) {
  for (const char* piece : kNotices) std::fputs(piece, stream);
}

// Appends every piece in list order, so a shared text such as kMitLicense appears once for each
// place it is listed.
std::string LicenseNoticesText() {
  std::string text;
  for (const char* piece : kNotices) text += piece;
  return text;
}
