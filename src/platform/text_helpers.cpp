#include "text_helpers.h"

namespace velmora {

QString trimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

}  // namespace velmora
