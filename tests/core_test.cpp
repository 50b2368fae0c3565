#include <QTest>
class CoreTest : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(CoreTest)
#include "core_test.moc"
