#include <QTest>
class TestJsonRead : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestJsonRead)
#include "test_json_read.moc"
