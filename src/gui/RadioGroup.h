#pragma once
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <vector>

class QRadioButton;

// A group of radio buttons addressed by item index, named `name` and its buttons name_i.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    // The group's value, as a field's text is a field's.
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex USER true)
public:
    TRadioGroup(const QString &name, const QString &title, const QStringList &items,
                QWidget *parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }
signals:
    void Clicked(int index);

private:
    std::vector<QRadioButton *> buttons_;
};
