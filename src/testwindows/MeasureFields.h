#pragma once

class QLineEdit;

// A typed measure of whole units (millimetres, a count, a pressure): as many digits as keep it
// within a measure's bound.
void acceptWholeMeasure(QLineEdit *field);

// A typed measure with decimals (a length in metres, litres of water): whole units as many as a
// measure's field takes digits, then a decimal point of either kind and as many keys as
// thousandths take, so that what can be typed stays within a measure's bound.
void acceptDecimalMeasure(QLineEdit *field);
