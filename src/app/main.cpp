#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Range Book"));
    window.resize(634, 361);
    window.show();
    return app.exec();
}
