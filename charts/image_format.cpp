/*
 * Chooses an image format from a file name's extension and encodes images in memory, reporting
 * failure as a value rather than throwing.
 */
#include "charts/image_format.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace ostrelic {

std::optional<QByteArray> imageFormatOf(const std::string& path) {
    // Lower-cased to match Qt's format names: "Chart.PNG" gives "png", and a name without an
    // extension gives nothing.
    const QByteArray suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix)) return suffix;
    return std::nullopt;
}

std::string writableImageExtensions() {
    std::string extensions;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        extensions += (extensions.empty() ? "." : ", .") + format.toStdString();
    return extensions;
}

EncodedImage encodeImage(const QImage& image, const QByteArray& format) {
    EncodedImage encoded;
    QBuffer buffer(&encoded.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // After a failure bytes may hold partial output, so error must be checked first.
    if (!writer.write(image)) encoded.error = writer.errorString().toStdString();
    return encoded;
}

}  // namespace ostrelic
