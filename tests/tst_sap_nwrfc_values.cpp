// SPDX-License-Identifier: MIT
// Which of the library's calls carries an integer: the typed ones of its own
// width where the library has them (RfcSetInt8, RfcGetInt8, RfcGetInt1,
// RfcGetInt2), the text and RfcGetInt calls of an older release that lacks
// them. The library here is a table of functions that write down each call.
#include <QCoreApplication>
#include <QTest>

#include <limits>

#include "sap/TransportInterface.h"
#include "sap/nwrfc/NwRfcValues.h"
#include "support/TestMain.h"

using namespace nwrfc;
using sap::nwrfc::Api;
using sap::nwrfc::FieldType;

namespace {

// What the calls were, and what the getters answer.
QStringList calls;
constexpr RFC_INT8 Widest = std::numeric_limits<RFC_INT8>::min();

QString Q(const SAP_UC *text, unsigned length)
{
    return QString::fromStdU16String(sap::nwrfc::FromUc(text, length));
}

void Fill(SAP_UC *buffer, unsigned length, const QString &text)
{
    const QString padded = text.leftJustified(qsizetype(length), u' ');
    for (unsigned i = 0; i < length; ++i)
        buffer[i] = SAP_UC(padded[i].unicode());
}

// The calls an older release has too.
Api OlderLibrary()
{
    Api api;
    api.RfcSetChars = [](DATA_CONTAINER_HANDLE, const SAP_UC *, const RFC_CHAR *value, unsigned length,
                          RFC_ERROR_INFO *) {
        calls << QStringLiteral("RfcSetChars ") + Q(value, length);
        return RFC_OK;
    };
    api.RfcGetChars
        = [](DATA_CONTAINER_HANDLE, const SAP_UC *, RFC_CHAR *buffer, unsigned length, RFC_ERROR_INFO *) {
              calls << QStringLiteral("RfcGetChars");
              Fill(buffer, length, QString::number(Widest));
              return RFC_OK;
          };
    api.RfcSetInt = [](DATA_CONTAINER_HANDLE, const SAP_UC *, RFC_INT value, RFC_ERROR_INFO *) {
        calls << QStringLiteral("RfcSetInt %1").arg(value);
        return RFC_OK;
    };
    api.RfcGetInt = [](DATA_CONTAINER_HANDLE, const SAP_UC *, RFC_INT *value, RFC_ERROR_INFO *) {
        calls << QStringLiteral("RfcGetInt");
        *value = 200;
        return RFC_OK;
    };
    return api;
}

Api CurrentLibrary()
{
    Api api = OlderLibrary();
    api.RfcSetInt8 = [](DATA_CONTAINER_HANDLE, const SAP_UC *, RFC_INT8 value, RFC_ERROR_INFO *) {
        calls << QStringLiteral("RfcSetInt8 %1").arg(value);
        return RFC_OK;
    };
    api.RfcGetInt8 = [](DATA_CONTAINER_HANDLE, const SAP_UC *, RFC_INT8 *value, RFC_ERROR_INFO *) {
        calls << QStringLiteral("RfcGetInt8");
        *value = Widest;
        return RFC_OK;
    };
    api.RfcGetInt1 = [](DATA_CONTAINER_HANDLE, const SAP_UC *, RFC_INT1 *value, RFC_ERROR_INFO *) {
        calls << QStringLiteral("RfcGetInt1");
        *value = 255;
        return RFC_OK;
    };
    api.RfcGetInt2 = [](DATA_CONTAINER_HANDLE, const SAP_UC *, RFC_INT2 *value, RFC_ERROR_INFO *) {
        calls << QStringLiteral("RfcGetInt2");
        *value = -32768;
        return RFC_OK;
    };
    return api;
}

} // namespace

class TestNwRfcValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { calls.clear(); }

    void integersGoInTheirOwnWidth_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("call");
        QTest::newRow("INT8, typed") << true << int(RFCTYPE_INT8) << "-9223372036854775808"
                                     << "RfcSetInt8 -9223372036854775808";
        QTest::newRow("INT8, older library: as text") << false << int(RFCTYPE_INT8) << "+9223372036854775807"
                                                      << "RfcSetChars 9223372036854775807";
        QTest::newRow("INT1 through RfcSetInt") << true << int(RFCTYPE_INT1) << "255"
                                                << "RfcSetInt 255";
        QTest::newRow("INT2 through RfcSetInt") << false << int(RFCTYPE_INT2) << "-32768"
                                                << "RfcSetInt -32768";
    }

    void integersGoInTheirOwnWidth()
    {
        QFETCH(bool, current);
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, call);
        const Api api = current ? CurrentLibrary() : OlderLibrary();
        sap::nwrfc::SetValue(
            api, nullptr, u"F", FieldType { RFCTYPE(type), 8, 0 }, sap::Text(typed.toStdU16String()));
        QCOMPARE(calls, QStringList { call });
    }

    void integersComeBackInTheirOwnWidth_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("value");
        QTest::newRow("INT8") << true << int(RFCTYPE_INT8) << "RfcGetInt8"
                              << "-9223372036854775808";
        QTest::newRow("INT8, older library: as text") << false << int(RFCTYPE_INT8) << "RfcGetChars"
                                                      << "-9223372036854775808";
        QTest::newRow("INT1") << true << int(RFCTYPE_INT1) << "RfcGetInt1"
                              << "255";
        QTest::newRow("INT1, older library") << false << int(RFCTYPE_INT1) << "RfcGetInt"
                                             << "200";
        QTest::newRow("INT2") << true << int(RFCTYPE_INT2) << "RfcGetInt2"
                              << "-32768";
        QTest::newRow("INT2, older library") << false << int(RFCTYPE_INT2) << "RfcGetInt"
                                             << "200";
        QTest::newRow("INT4") << true << int(RFCTYPE_INT) << "RfcGetInt"
                              << "200";
    }

    void integersComeBackInTheirOwnWidth()
    {
        QFETCH(bool, current);
        QFETCH(int, type);
        QFETCH(QString, call);
        QFETCH(QString, value);
        const Api api = current ? CurrentLibrary() : OlderLibrary();
        const sap::Text text = sap::nwrfc::GetValue(api, nullptr, u"F", FieldType { RFCTYPE(type), 8, 0 });
        QCOMPARE(QString::fromStdU16String(text), value);
        QCOMPARE(calls, QStringList { call });
    }
};

KOVALIN_TEST_MAIN(TestNwRfcValues, QCoreApplication)
#include "tst_sap_nwrfc_values.moc"
