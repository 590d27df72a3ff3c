// The driver's small formatter: d, i, u, x, X, p, c, s and %%; flags '-', '+', ' ' and '0'; a
// decimal width and precision; 'l' for 64-bit integers. Anything else ends the output and gives
// 0xFFFFFFFF. The output is always terminated when the buffer has room for anything at all.
#include <cstdarg>
#include <cstdint>

#include "nfc/nfc110.h"

namespace {

struct Out {
  char* buffer;
  UINT32 size;
  UINT32 length = 0;
  void put(char c) {
    if (size != 0 && length + 1 < size)
      buffer[length] = c;
    ++length;
  }
  void terminate() {
    if (size != 0)
      buffer[length < size ? length : size - 1] = '\0';
  }
};

// One integer field: sign or prefix, zero padding to the precision, then to the width.
void field(Out& out,
           uint64_t magnitude,
           bool negative,
           UINT32 base,
           bool upper,
           UINT32 flags,
           int width,
           int precision) {
  char digits[24];
  int n = 0;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  if (magnitude == 0 && precision != 0)
    digits[n++] = '0';
  while (magnitude != 0) {
    digits[n++] = set[magnitude % base];
    magnitude /= base;
  }
  char sign = 0;
  if (negative)
    sign = '-';
  else if (flags & UTL_FLAG_PLUS)
    sign = '+';
  else if (flags & UTL_FLAG_SPACE)
    sign = ' ';
  int zeros = precision > n ? precision - n : 0;
  int body = n + zeros + (sign ? 1 : 0);
  int pad = width > body ? width - body : 0;
  bool left = flags & UTL_FLAG_MINUS;
  if ((flags & UTL_FLAG_ZERO) && !left && precision < 0) {
    zeros += pad;
    pad = 0;
  }
  if (!left)
    for (int i = 0; i < pad; ++i)
      out.put(' ');
  if (sign)
    out.put(sign);
  for (int i = 0; i < zeros; ++i)
    out.put('0');
  while (n > 0)
    out.put(digits[--n]);
  if (left)
    for (int i = 0; i < pad; ++i)
      out.put(' ');
}

}  // namespace

extern "C" {

UINT32 utl_snprintf_signed(char* buffer,
                           UINT32 size,
                           int64_t value,
                           UINT32 flags,
                           int width,
                           int precision) {
  Out out{buffer, size};
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  field(out, magnitude, value < 0, 10, false, flags, width, precision);
  out.terminate();
  return out.length;
}

UINT32 utl_snprintf_unsigned(char* buffer,
                             UINT32 size,
                             uint64_t value,
                             UINT32 base,
                             UINT32 flags,
                             int width,
                             int precision) {
  Out out{buffer, size};
  bool upper = (flags & UTL_FLAG_UPPER) != 0;
  field(out, value, false, base == 16 ? 16 : 10, upper, flags & ~(UTL_FLAG_PLUS | UTL_FLAG_SPACE),
        width, precision);
  out.terminate();
  return out.length;
}

UINT32 utl_vsnprintf(char* buffer, UINT32 size, const char* format, va_list args) {
  Out out{buffer, size};
  if (!format) {
    out.terminate();
    return 0xFFFFFFFFu;
  }
  for (const char* f = format; *f; ++f) {
    if (*f != '%') {
      out.put(*f);
      continue;
    }
    ++f;
    UINT32 flags = 0;
    for (;; ++f) {
      if (*f == '-')
        flags |= UTL_FLAG_MINUS;
      else if (*f == '+')
        flags |= UTL_FLAG_PLUS;
      else if (*f == ' ')
        flags |= UTL_FLAG_SPACE;
      else if (*f == '0')
        flags |= UTL_FLAG_ZERO;
      else
        break;
    }
    int width = 0;
    while (*f >= '0' && *f <= '9' && width < 100000)
      width = width * 10 + (*f++ - '0');
    int precision = -1;
    if (*f == '.') {
      ++f;
      precision = 0;
      while (*f >= '0' && *f <= '9' && precision < 100000)
        precision = precision * 10 + (*f++ - '0');
    }
    bool wide = false;
    if (*f == 'l') {
      wide = true;
      ++f;
    }
    switch (*f) {
      case 'd':
      case 'i': {
        int64_t v = wide ? va_arg(args, int64_t) : va_arg(args, int);
        uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        field(out, m, v < 0, 10, false, flags, width, precision);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint64_t v = wide ? va_arg(args, uint64_t) : va_arg(args, unsigned);
        field(out, v, false, *f == 'u' ? 10 : 16, *f == 'X',
              flags & ~(UTL_FLAG_PLUS | UTL_FLAG_SPACE), width, precision);
        break;
      }
      case 'p':
        if (wide)
          goto refuse;
        field(out, reinterpret_cast<uintptr_t>(va_arg(args, void*)), false, 16, false,
              flags & ~(UTL_FLAG_PLUS | UTL_FLAG_SPACE), width, precision);
        break;
      case 'c': {
        if (wide)
          goto refuse;
        int pad = width > 1 ? width - 1 : 0;
        if (!(flags & UTL_FLAG_MINUS))
          for (int i = 0; i < pad; ++i)
            out.put(' ');
        out.put(static_cast<char>(va_arg(args, int)));
        if (flags & UTL_FLAG_MINUS)
          for (int i = 0; i < pad; ++i)
            out.put(' ');
        break;
      }
      case 's': {
        if (wide)
          goto refuse;
        const char* s = va_arg(args, const char*);
        if (!s)
          s = "(null)";
        int n = 0;
        while (s[n] && (precision < 0 || n < precision))
          ++n;
        int pad = width > n ? width - n : 0;
        if (!(flags & UTL_FLAG_MINUS))
          for (int i = 0; i < pad; ++i)
            out.put(' ');
        for (int i = 0; i < n; ++i)
          out.put(s[i]);
        if (flags & UTL_FLAG_MINUS)
          for (int i = 0; i < pad; ++i)
            out.put(' ');
        break;
      }
      case '%':
        if (wide)
          goto refuse;
        out.put('%');
        break;
      default:
        goto refuse;
    }
  }
  out.terminate();
  return out.length;
refuse:
  out.terminate();
  return 0xFFFFFFFFu;
}

UINT32 utl_snprintf(char* buffer, UINT32 size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  UINT32 n = utl_vsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

}  // extern "C"
