// MD5 (RFC 1321). Used only for checksums and identifiers, never for anything secret.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace shell_detail {

std::array<std::uint8_t, 16> Md5(std::string_view bytes);

}  // namespace shell_detail
