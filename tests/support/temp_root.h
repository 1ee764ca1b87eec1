#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

// Gives each test its own VELMORA_ROOT and program-wide variables at their
// defaults, with the program folder and document location inside the root.
class TempRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Folder inside the root, created, ending in '/'.
    QString folder(const QString& relative) const;
    QString root() const { return root_; }

private:
    QTemporaryDir dir_;
    QString root_;
    QByteArray savedRoot_;
};

}  // namespace velmora::test
