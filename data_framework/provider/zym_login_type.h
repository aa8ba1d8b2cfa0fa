#pragma once

namespace zym {

// The kinds of sign-in by address.
enum class ZymLoginType { email, phone };

}  // namespace zym
