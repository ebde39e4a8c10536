// The desktop's Shift-JIS codec against the table that the page's codec is tested with too,
// so that a name typed on either gives the same bytes and every text decodes alike.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/qt/qt_text.h"

namespace tamrik {
namespace {

QJsonObject Table() {
  QFile file(TAMRIK_SJIS_TABLE);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TAMRIK_SJIS_TABLE;
  return QJsonDocument::fromJson(file.readAll()).object();
}

std::string Bytes(const QJsonValue& hex) {
  return QByteArray::fromHex(hex.toString().toLatin1()).toStdString();
}

TEST(SjisCodecs, TheDesktopDecodesTheTable) {
  qt::QtTextCodec codec;
  const QJsonObject table = Table();
  ASSERT_FALSE(table["decode"].toArray().isEmpty());
  for (const QJsonValue c : table["decode"].toArray()) {
    SCOPED_TRACE(c["what"].toString().toStdString());
    EXPECT_EQ(codec.SjisToUtf8(Bytes(c["sjis"])), c["text"].toString().toStdString());
  }
}

TEST(SjisCodecs, TheDesktopEncodesTheTable) {
  qt::QtTextCodec codec;
  const QJsonObject table = Table();
  ASSERT_FALSE(table["encode"].toArray().isEmpty());
  for (const QJsonValue c : table["encode"].toArray()) {
    SCOPED_TRACE(c["what"].toString().toStdString());
    const auto sjis = codec.Utf8ToSjis(c["text"].toString().toStdString());
    if (c["sjis"].isNull()) {
      EXPECT_FALSE(sjis.has_value());
    } else {
      EXPECT_EQ(sjis, Bytes(c["sjis"]));
    }
  }
}

}  // namespace
}  // namespace tamrik
