#include "charts/image_format.h"

#include <QFileInfo>
#include <QImageWriter>

namespace ostrelic {

std::optional<QByteArray> imageFormatOf(const std::string& path) {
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

}  // namespace ostrelic
