// A real between the steps of a numerical method (the quadrature's weighted
// sums, the solver's Newton, damping and bisection steps, their convergence
// tests). While the value is a plain finite real and the working form is in
// use it is held unpacked, so that a chain of steps reads its operands once
// and writes a cell only where one is needed (an evaluation point, a result,
// a byte test); any other value (an error, a fraction, a result that packs as
// an error) is held as its cell and its steps run through the packed
// operations. Each step gives exactly the bytes of the packed operation it
// stands for (method_cell's Add, AddPlain, Sub, SubPlain, Mul, Div, Abs), so
// every result rounds to fifteen digits where that operation rounds.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/WorkingReal.h"

class MethodReal {
public:
    MethodReal(); // zero
    // Reads the cell once; not explicit, so that cells pass where steps take values.
    MethodReal(const oneside_bcd& cell); // NOLINT(google-explicit-constructor)

    // The value as a cell, written on first use.
    const oneside_bcd& Cell() const
    {
        if (!packed_) Pack();
        return cell_;
    }
    bool IsError() const; // an error value
    bool IsZero() const;  // equal to 0 (an error value is not)

    friend MethodReal Add(const MethodReal& a, const MethodReal& b);      // RealAddClean
    friend MethodReal AddPlain(const MethodReal& a, const MethodReal& b); // RealAdd
    friend MethodReal Sub(const MethodReal& a, const MethodReal& b);      // RealSubtractClean
    friend MethodReal SubPlain(const MethodReal& a, const MethodReal& b); // RealSubtract
    friend MethodReal Mul(const MethodReal& a, const MethodReal& b);      // RealMultiply
    friend MethodReal Div(const MethodReal& a, const MethodReal& b);      // RealDivide
    friend MethodReal Abs(const MethodReal& a);                           // RealAbs

    // The comparisons of RealIsLess, RealIsGreater, RealIsEqual,
    // RealIsGreaterEqual and RealIsLessEqual taken as true only where those
    // give 1 (never with an error value).
    friend bool IsLess(const MethodReal& a, const MethodReal& b);
    friend bool IsGreater(const MethodReal& a, const MethodReal& b);
    friend bool IsEqual(const MethodReal& a, const MethodReal& b);
    friend bool IsGreaterEqual(const MethodReal& a, const MethodReal& b);
    friend bool IsLessEqual(const MethodReal& a, const MethodReal& b);

private:
    explicit MethodReal(const WorkingReal& value);
    void Pack() const;
    static MethodReal Step(int op, const MethodReal& a, const MethodReal& b);
    static int Compare(int op, const MethodReal& a, const MethodReal& b);

    WorkingReal value_{};      // meaningful while working_
    bool working_ = false;     // held in the working form
    mutable bool packed_ = true; // cell_ holds the value
    mutable oneside_bcd cell_{};
};
