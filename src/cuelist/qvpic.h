#pragma once

#include "common/qvcanvas.h"

// The green picture panel of the main window.
class qvpic : public qvcanvas {
    Q_OBJECT

public:
    explicit qvpic(QWidget* parent = nullptr);

protected:
    void compose() override;
    bool stale() const override;
};
