// Interim bodies while the document answers are being written.
#include "calcsys/documents/LineDocAnswers.h"

#include "calcsys/numbers/WorkerPlaceholders.h"

int DocLastNumericAnswer(complex_bcd* out)
{
    RealZero(&out->re);
    return 1;
}

int FindLastListAnswer(complex_bcd* out) { return LastAnswerPlaceholder(out); }
int FindLastMatrixAnswer(complex_bcd* out) { return LastAnswerPlaceholder(out); }
