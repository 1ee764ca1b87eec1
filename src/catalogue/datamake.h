#pragma once

#include "widgets_screen.h"

class QPushButton;

namespace velmora {

// DATAMAKE, the Create New Database screen: asks whether to create a
// register in `datalocation`, which holds none. Sets `warning`: true to
// create it, false to go back to the Pick Database screen.
class DATAMAKE : public Screen {
    Q_OBJECT
public:
    explicit DATAMAKE(QWidget* parent = nullptr);

    QPushButton* createButton() const { return create_; }
    QPushButton* declineButton() const { return decline_; }

    // Esc presses the No button.
    void reject() override;

private:
    QPushButton* create_;
    QPushButton* decline_;
};

// Shows the screen and waits for the answer in `warning`.
void showCreateNewDatabase();

}  // namespace velmora
