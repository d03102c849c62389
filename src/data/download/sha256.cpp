#include "data/download/sha256.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace data {

std::string sha256_hex(std::string_view bytes) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

}  // namespace data
