#pragma once
// Which image format a file name asks for: the one its extension names, when Qt can write it.
#include <QByteArray>
#include <optional>
#include <string>

namespace ostrelic {

std::optional<QByteArray> imageFormatOf(const std::string& path);

// The extensions that name a format Qt can write: ".bmp, .jpg, .png, …".
std::string writableImageExtensions();

}  // namespace ostrelic
