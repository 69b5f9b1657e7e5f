#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// A small progress window that stays open while the work goes on in the same thread (callers
// let the user interface process its messages between the steps).
class TJvProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit TJvProgressDialog(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return windowTitle(); }
    void setText(const QString &text);
    QString text() const;
    void setMaximum(int maximum);
    int maximum() const;
    void setPosition(int position);
    int position() const;

    void setVisible(bool visible) override;

private:
    QLabel *m_label;
    QProgressBar *m_bar;
};
