#pragma once
// Which image format a file name asks for: the one its extension names, when Qt can write it.
#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

namespace ostrelic {

std::optional<QByteArray> imageFormatOf(const std::string& path);

// The extensions that name a format Qt can write: ".bmp, .jpg, .png, …".
std::string writableImageExtensions();

// An image as the bytes of a file in a format Qt can write, or the encoder's reason.
struct EncodedImage {
    QByteArray bytes;
    std::optional<std::string> error;
};
EncodedImage encodeImage(const QImage& image, const QByteArray& format);

}  // namespace ostrelic
