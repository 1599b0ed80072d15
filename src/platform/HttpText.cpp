/*
 * CharsetOf pulls the charset out of a Content-Type; BodyAsUtf8 decodes by it when it is a
 * non-UTF-8 charset Qt knows, and otherwise keeps valid UTF-8 or falls back to Latin-1.
 */
#include "platform/HttpText.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "services/Conventions.h"

namespace glim {

std::string CharsetOf(const std::string& contentType) {
  const std::string lower = ToLowerAscii(contentType);
  const std::size_t at = lower.find("charset=");
  if (at == std::string::npos) return "";
  // 8 skips "charset="; e.g. "text/html; Charset=\"ISO-8859-1\"" gives "iso-8859-1".
  std::string value = lower.substr(at + 8);
  const std::size_t end = value.find(';');
  if (end != std::string::npos) value.resize(end);
  value = Trim(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
  return value;
}

std::string BodyAsUtf8(std::string_view body, const std::string& contentType) {
  const QByteArray bytes = QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size()));
  const std::string charset = CharsetOf(contentType);
  if (!charset.empty() && charset != "utf-8" && charset != "utf8") {
    QStringDecoder decoder(charset.c_str());
    // An unknown charset name falls through to the UTF-8 check.
    if (decoder.isValid()) {
      const QString text = decoder.decode(bytes);
      return text.toUtf8().toStdString();
    }
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString probe = utf8.decode(bytes);
  if (!utf8.hasError()) return std::string(body);
  // Latin-1 maps every byte to a character, so this never fails.
  return QString::fromLatin1(bytes).toUtf8().toStdString();
}

}  // namespace glim
