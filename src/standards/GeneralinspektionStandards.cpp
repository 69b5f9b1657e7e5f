/*
 * Turns the sizes entered for up to four objects into test surface, test time and allowed loss by
 * the chosen standard. ComboPrüfnormChange opens and empties the fields a standard uses; later
 * edits are traced to their object and end in compute, which selects the method by the index in
 * ComboPrüfnorm. Results go to the form and into shared data. Object 1 uses
 * TestRun.PlannedTestTime, AllowedLossRate and the panels, while objects 2 to 4 have their own
 * entries in the GI arrays. Incomplete input mostly leaves the last stored geometry in force.
 */
#include "standards/GeneralinspektionStandards.h"

#include "common/Dimensioning.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "platform/Messages.h"
#include "standards/Geometry.h"

#include <QHash>
#include <cmath>

using TextForms::formatFixed;

namespace GeneralinspektionStandards {

QStringList pruefnormDesignItems()
{
    // The order is part of the logic: compute and ComboPrüfnormChange test the index of the chosen
    // item, not its text. A new entry must not shift the existing ones.
    return {QStringLiteral("DIN 1999-100 Regelfall v. 2016-12"),
            QStringLiteral("DIN 1999-100 Sonderfall monolithischer Behälter v. 2016-12"),
            QStringLiteral("DIN 1999-100 Sonderfall Schachtaufbau v. 2016-12"),
            QStringLiteral("DIN 4040-100 Regelfall v. 2016-12"),
            QStringLiteral("Schwimmer-Tarierung"),
            QStringLiteral("DIN 4040-100 Schachtaufbau")};
}

QStringList pruefnormItems()
{
    // Appended last, which gives it index 6, the value tested for the protective pipe.
    return pruefnormDesignItems() << QStringLiteral("Schutzrohrprüfung nach §46-1 AwSV");
}

QString objectName(const QString &name, int object)
{
    // Object 1 has the bare name, the others a number behind it: EditKonusOben, then
    // EditKonusOben2 to EditKonusOben4.
    return object == 1 ? name : name + QString::number(object);
}

QString openingName(const QString &name, int opening, int object)
{
    // The opening number comes first and the object follows after an underscore: opening 2 is
    // EditBreiteEinstieg2 for object 1 and EditBreiteEinstieg2_3 for object 3.
    const QString base = name + QString::number(opening);
    return object == 1 ? base : base + QLatin1Char('_') + QString::number(object);
}

QStringList structureFieldNames()
{
    // computeShaftStructure reads these fields by position, from 0 for the container diameter to 7
    // for the cover height, so the order must not change without it.
    return {QStringLiteral("EditBehälterDurchmesser"),
            QStringLiteral("EditBehälterHöhe"),
            QStringLiteral("EditDeckenplatteDurchmesser"),
            QStringLiteral("EditDeckenplatteHöhe"),
            QStringLiteral("EditSchachtringHöhe"),
            QStringLiteral("EditKonusOben"),
            QStringLiteral("EditKonusHöhe"),
            QStringLiteral("EditDeckelhöhe")};
}

QString testTimeName(int object)
{
    // The number stands in the middle of the name here, as in EditPrüfzeit2_Objektdaten, which is
    // why objectName cannot build it.
    return object == 1 ? QStringLiteral("EditPrüfzeit") : QStringLiteral("EditPrüfzeit%1_Objektdaten").arg(object);
}

} // namespace GeneralinspektionStandards

namespace {

using GeneralinspektionStandards::objectName;
using GeneralinspektionStandards::openingName;
using GeneralinspektionStandards::testTimeName;

const QString comboEinstieg = QStringLiteral("ComboEinstieg");
const QString editDurchmesserEinstieg = QStringLiteral("EditDurchmesserEinstieg");
const QString editBreiteEinstieg = QStringLiteral("EditBreiteEinstieg");

const QStringList structureFields = GeneralinspektionStandards::structureFieldNames();
// Read by position too: height first, diameter second. These two fields exist for object 1 only.
const QStringList inletFields{QStringLiteral("EditHoeheZulaufSchachtaufbau"),
                              QStringLiteral("EditDurchmZulaufSchachtaufbau")};
// Locked under the protective pipe standard and released by the other handled ones. The combo box
// has to stay last, because initialControls creates the first four entries as plain fields.
const QStringList objectOneLocks{QStringLiteral("EditObjektart"), QStringLiteral("EditHersteller"),
                                 QStringLiteral("EditPrüfzeichen"), QStringLiteral("EditKomponenten"),
                                 QStringLiteral("ComboMitNachfüllen")};

// These indices follow the order of the items that initialControls gives to ComboEinstieg.
constexpr int roundShape = 0;  // "rund"
constexpr int squareShape = 1; // "eckig"
constexpr int refillYes = 0;

// The object whose computation a geometry input belongs to; 0 for every other control.
int objectOfInput(const QString &name)
{
    // Built once, on the first call. Result fields such as EditPrüfoberfläche are left out, so a
    // change of one starts no computation.
    static const QHash<QString, int> inputs = [] {
        QHash<QString, int> map;
        for (int object = 1; object <= 4; ++object) {
            for (int k = 1; k <= 3; ++k) {
                map.insert(openingName(editDurchmesserEinstieg, k, object), object);
                map.insert(openingName(editBreiteEinstieg, k, object), object);
            }
            for (const QString &field : structureFields)
                map.insert(objectName(field, object), object);
        }
        for (const QString &field : inletFields)
            map.insert(field, 1);
        return map;
    }();
    return inputs.value(name, 0);
}

bool belowHalfHour(double hours)
{
    // Negated so that a NaN also counts as below and ends at the minimum time.
    return !(hours >= 0.5);
}

} // namespace

FormState GeneralinspektionStandards::initialControls()
{
    FormState form;
    auto add = [&form](const QString &name, const QString &text = QString(), const QStringList &items = {},
                       bool enabled = true) {
        FormState::Control control;
        control.text = text;
        control.items = items;
        control.enabled = enabled;
        form.load(name, control);
    };
    const QStringList yesNo{QStringLiteral("Ja"), QStringLiteral("Nein")};
    add(QStringLiteral("ComboPrüfnorm"), QString(), pruefnormItems());
    for (int object = 1; object <= 4; ++object) {
        for (int k = 1; k <= 3; ++k) {
            add(openingName(comboEinstieg, k, object), QString(), {QStringLiteral("rund"), QStringLiteral("eckig")});
            add(openingName(editDurchmesserEinstieg, k, object));
            add(openingName(editBreiteEinstieg, k, object));
        }
        for (const QString &field : structureFields)
            add(objectName(field, object));
        add(objectName(QStringLiteral("LabelZulWasserverlustHoM"), object),
            QStringLiteral("zul. Wasserverlust (ml/h):"));
        for (const char *result :
             {"EditZulWasserverlustHoM", "EditZulWasserverlustML", "EditPrüfoberfläche", "EditBenetzteFläche"})
            add(objectName(QString::fromUtf8(result), object));
        add(testTimeName(object));
        // The two yes/no boxes of objects 2 to 4 start disabled, since ComboVorfüllzeitChange
        // copies the choices of object 1 into them.
        add(objectName(QStringLiteral("ComboVorfüllzeit"), object), QString(), yesNo, object == 1);
        add(objectName(QStringLiteral("ComboMitNachfüllen"), object), QString(), yesNo, object == 1);
    }
    for (const QString &field : inletFields)
        add(field);
    // Leaves out the last entry, ComboMitNachfüllen, which the loop above has already created with
    // its items.
    for (const QString &field : objectOneLocks.mid(0, 4))
        add(field);
    for (const char *panel : {"PanelPrüfzeit", "PanelPrüfzeit2", "PanelDruckabfallSOLL"})
        add(QString::fromUtf8(panel));
    // The starting captions are the ones showAllowedLossInMl sets; compute replaces them with
    // captions in mm for the protective pipe.
    add(QStringLiteral("Panel40"), QStringLiteral("zul. Wasserverlust (ml):"));
    add(QStringLiteral("Panel31"), QStringLiteral("Wasserverlust (ml):"));
    add(QStringLiteral("LabelWasserverlustIST"), QStringLiteral("Wasserverlust (ml):"));
    return form;
}

void GeneralinspektionLogic::ComboPrüfnormChange()
{
    entry([&] {
        const int standard = m_form.itemIndex(QStringLiteral("ComboPrüfnorm"));
        // Takes back the chosen shapes and empties the sizes. The size fields stay disabled until
        // einstiegChange opens the ones that fit the shape.
        auto resetOpenings = [&](int object, bool combosEnabled) {
            for (int k = 1; k <= 3; ++k) {
                const QString combo = openingName(comboEinstieg, k, object);
                m_form.setEnabled(combo, combosEnabled);
                m_form.setItemIndex(combo, -1);
            }
            for (int k = 1; k <= 3; ++k) {
                for (const QString &field : {editDurchmesserEinstieg, editBreiteEinstieg}) {
                    m_form.setEnabled(openingName(field, k, object), false);
                    setEdit(openingName(field, k, object), QString());
                }
            }
        };
        auto resetField = [&](const QString &name, bool enabled) {
            m_form.setEnabled(name, enabled);
            setEdit(name, QString());
        };
        // The wetted area is shown only for the shaft structure standards, whose loss is based on
        // it.
        auto rateDisplay = [&](int object, const QString &label, const QString &text, bool wettedArea) {
            m_form.setText(objectName(QStringLiteral("LabelZulWasserverlustHoM"), object), label);
            m_form.setText(objectName(QStringLiteral("EditZulWasserverlustHoM"), object), text);
            m_form.setVisible(objectName(QStringLiteral("EditBenetzteFläche"), object), wettedArea);
        };

        // The protective pipe concerns object 1 alone and has its own limit, so it is dealt with
        // before the loop over the four objects.
        if (standard == 6) {
            resetOpenings(1, true);
            for (const QString &field : structureFields + inletFields)
                resetField(field, false);
            rateDisplay(1, QStringLiteral("zul. Verlust:"), QStringLiteral("0,1"), false);
            m_form.setText(QStringLiteral("EditObjektart"), QStringLiteral("Schutzrohr f. hydr. Aufzuganlagen"));
            for (const QString &name : objectOneLocks)
                m_form.setEnabled(name, false);
            // Index 1 is "Nein"; the box was locked just above, so the choice stands while this
            // standard is selected.
            m_form.setItemIndex(QStringLiteral("ComboMitNachfüllen"), 1);
            return;
        }
        // Index 4 and an empty selection leave the fields as they are.
        if (standard < 0 || standard > 5 || standard == 4)
            return;

        // The standards fall into three kinds of input: openings for 0 and 3, the full shaft
        // structure for 2 and 5, and the container diameter alone for 1.
        const bool openings = standard == 0 || standard == 3;
        const bool shaftStructure = standard == 2 || standard == 5;
        for (int object = 1; object <= 4; ++object) {
            resetOpenings(object, openings);
            for (const QString &field : structureFields) {
                const bool enabled =
                    shaftStructure || (standard == 1 && field == QStringLiteral("EditBehälterDurchmesser"));
                resetField(objectName(field, object), enabled);
            }
            if (object == 1) {
                for (const QString &field : inletFields)
                    resetField(field, standard == 5);
            }
            // The 400 ml/m² shown here and the rate of 0.4 set below are the same figure, since
            // the loss is area * rate * 1000. Change them together.
            if (shaftStructure)
                rateDisplay(object, QStringLiteral("zul. Wasserverlust (ml/m²):"), QStringLiteral("400"), true);
            else
                rateDisplay(object, QStringLiteral("zul. Wasserverlust (ml/h):"), QStringLiteral("500"), false);
            // The shaft structure computation derives no test time from the area, so the fixed
            // half hour is set here, both as text and as a day fraction.
            if (shaftStructure) {
                const QString halfHour = QStringLiteral("00:30:00");
                const double planned = TextForms::timeToDayFraction(halfHour).value_or(0.0);
                if (object == 1) {
                    AllowedLossRate = 0.4;
                    TestRun.PlannedTestTime = planned;
                } else {
                    GILossRate[object] = 0.4;
                    GIPlannedTestTime[object] = planned;
                }
                m_form.setText(QStringLiteral("PanelPrüfzeit"), halfHour);
                m_form.setText(QStringLiteral("PanelPrüfzeit2"), halfHour);
                m_form.setText(testTimeName(object), halfHour);
            }
            // Releases what the protective pipe standard has locked.
            if (object == 1) {
                for (const QString &name : objectOneLocks)
                    m_form.setEnabled(name, true);
            }
        }
    });
}

// Copies the choices of object 1 to the other objects, so that their boxes show what applies;
// commonEnd reads the refill choice from object 1 alone.
void GeneralinspektionLogic::ComboVorfüllzeitChange()
{
    const int prefill = m_form.itemIndex(QStringLiteral("ComboVorfüllzeit"));
    const int refill = m_form.itemIndex(QStringLiteral("ComboMitNachfüllen"));
    for (int object = 2; object <= 4; ++object) {
        m_form.setItemIndex(objectName(QStringLiteral("ComboVorfüllzeit"), object), prefill);
        m_form.setItemIndex(objectName(QStringLiteral("ComboMitNachfüllen"), object), refill);
    }
}

// Empties fields and stored geometry together. Clearing the texts alone would not do, because
// compute goes on using a stored floor area while the diameter is empty.
void GeneralinspektionLogic::clearGeometry()
{
    for (int object = 1; object <= 4; ++object) {
        for (int k = 1; k <= 3; ++k) {
            m_form.setItemIndex(openingName(comboEinstieg, k, object), -1);
            m_form.setText(openingName(editDurchmesserEinstieg, k, object), QString());
            m_form.setText(openingName(editBreiteEinstieg, k, object), QString());
            GIOpeningArea[object][k] = GIOpeningRadius[object][k] = 0.0;
        }
        for (const QString &field : structureFields)
            m_form.setText(objectName(field, object), QString());
        Shafts[object] = TShaftGeometry();
        GITestHours[object] = 0.0;
    }
    for (const QString &field : inletFields)
        m_form.setText(field, QString());
    GIConeTopArea = 0.0;
}

void GeneralinspektionLogic::einstiegChange(int object)
{
    entry([&] {
        for (int k = 1; k <= 3; ++k) {
            const int shape = m_form.itemIndex(openingName(comboEinstieg, k, object));
            const QString diameter = openingName(editDurchmesserEinstieg, k, object);
            const QString width = openingName(editBreiteEinstieg, k, object);
            // The width is emptied as well as locked. A leftover width would make computeOpenings
            // take an opening without a diameter for half entered and keep its last area.
            if (shape == roundShape) {
                m_form.setEnabled(diameter, true);
                m_form.setEnabled(width, false);
                setEdit(width, QString());
            } else if (shape == squareShape) {
                m_form.setEnabled(diameter, true);
                m_form.setEnabled(width, true);
            }
        }
        // The shape decides how the sizes are read, so a change of shape needs a new computation
        // even with the same numbers.
        compute(object);
    });
}

void GeneralinspektionLogic::berechnen(int object)
{
    entry([&] { compute(object); });
}

void GeneralinspektionLogic::editChanged(const QString &name)
{
    // objectOfInput gives 0 for a control that is no geometry input, and the change is then
    // ignored.
    if (const int object = objectOfInput(name))
        berechnen(object);
}

void GeneralinspektionLogic::computeOpenings(int object)
{
    for (int k = 1; k <= 3; ++k) {
        const int shape = m_form.itemIndex(openingName(comboEinstieg, k, object));
        const QString diameter = openingName(editDurchmesserEinstieg, k, object);
        const QString width = openingName(editBreiteEinstieg, k, object);
        // A reference into the shared array: where no branch below applies, such as a square
        // opening with one size missing, the area of the last computation remains.
        double &area = GIOpeningArea[object][k];
        if (!filled(diameter) && !filled(width)) {
            // An opening left without any size counts for nothing; only a half-entered one
            // keeps its last area.
            area = 0.0;
            GIOpeningRadius[object][k] = 0.0;
        } else if (shape == roundShape && filled(diameter)) {
            const double r = number(diameter) / 2.0;
            GIOpeningRadius[object][k] = r;
            area = Geometry::circleArea(r);
        } else if (shape == squareShape && filled(diameter) && filled(width)) {
            // Sizes in mm give m²: 600 by 800 is 0.48.
            area = number(diameter) * number(width) / 1000000.0;
        }
    }
}

// Writes loss and test time for a computed duration: 0.8 hours give 400 and 48 minutes. Below half
// an hour the minimum of 00:30:00 applies with a loss of 250, which is what 0.5 * 500 gives, so
// the values do not jump at the limit. The protective pipe shows 0,1 as its minimum instead.
void GeneralinspektionLogic::timeAndLossFromHours(int object, double hours, bool protectivePipe)
{
    const QString lossField = objectName(QStringLiteral("EditZulWasserverlustML"), object);
    const bool below = belowHalfHour(hours);
    if (below)
        m_form.setText(lossField, protectivePipe ? QStringLiteral("0,1") : QStringLiteral("250"));
    else
        m_form.setText(lossField, formatFixed(hours * 500.0, 0));
    // Hours past a day are kept, so that a long test counts down its full length.
    m_form.setText(testTimeName(object),
                   below ? QStringLiteral("00:30:00")
                         : TextForms::formatDuration(TextForms::dayFractionToSeconds(hours / 24.0)));
}

// Takes time and loss back from the fields, so it must run after timeAndLossFromHours has written
// them. The stored values then match the displayed ones.
void GeneralinspektionLogic::commonEnd(int object)
{
    const QString testTime = m_form.text(testTimeName(object));
    const QString loss = m_form.text(objectName(QStringLiteral("EditZulWasserverlustML"), object));
    const double planned = TextForms::timeToDayFraction(testTime).value_or(0.0);
    const bool refilling = m_form.itemIndex(QStringLiteral("ComboMitNachfüllen")) == refillYes;
    // With refilling chosen the stored limit is 0, though the loss stays on display. Otherwise the
    // displayed figure is divided by 10000, so 250 becomes 0.025. The box of object 1 decides for
    // every object.
    TestRun.Probes[object].AllowedLoss = refilling ? 0.0 : TextForms::numberOr(loss, 0.0) / 10000.0;
    // The panels and the shared planned time belong to object 1, so the other objects only store
    // their own time.
    if (object > 1) {
        GIPlannedTestTime[object] = planned;
        return;
    }
    TestRun.PlannedTestTime = planned;
    m_form.setText(QStringLiteral("PanelPrüfzeit"), testTime);
    m_form.setText(QStringLiteral("PanelPrüfzeit2"), testTime);
    showAllowedLossInMl(loss);
}

void GeneralinspektionLogic::showAllowedLossInMl(const QString &loss)
{
    m_form.setText(QStringLiteral("PanelDruckabfallSOLL"), loss);
    // The second form is optional and is passed over when none is set.
    if (m_logger)
        m_logger->setText(QStringLiteral("PanelDruckabfallSOLL"), loss);
    // Set again on each call, because a protective pipe computed before may have left the captions
    // in mm.
    m_form.setText(QStringLiteral("Panel40"), QStringLiteral("zul. Wasserverlust (ml):"));
    m_form.setText(QStringLiteral("Panel31"), QStringLiteral("Wasserverlust (ml):"));
    m_form.setText(QStringLiteral("LabelWasserverlustIST"), QStringLiteral("Wasserverlust (ml):"));
}

// Adds up floor, container wall, slab, cone, rings and cover to the wetted area and derives the
// loss from it. Nothing is written until all eight fields are filled, and with `withInlet` the two
// inlet fields as well, so a partial entry keeps the previous result. The test time is not
// touched; ComboPrüfnormChange has set it.
void GeneralinspektionLogic::computeShaftStructure(int object, bool withInlet)
{
    auto field = [object](int i) { return objectName(structureFields.at(i), object); };
    for (int i = 0; i < structureFields.size(); ++i) {
        if (!filled(field(i)))
            return;
    }
    if (withInlet && (!filled(inletFields.at(0)) || !filled(inletFields.at(1))))
        return;

    TShaftGeometry &shaft = Shafts[object];
    const double containerHeight = number(field(1));
    const double slabHeight = number(field(3));
    const double ringHeight = number(field(4));
    const double coneHeight = number(field(6));
    const double coverHeight = number(field(7));

    const double rc = number(field(0)) / 2.0;
    shaft.Radius = rc;
    shaft.FloorArea = Geometry::circleArea(rc);
    double wettedHeight = containerHeight;
    if (withInlet) {
        // The wall is counted without the part taken by the inlet height, the inlet diameter and a
        // further 100 mm. A container of 2000 with an inlet height of 800 and a diameter of 150
        // keeps 950.
        wettedHeight = containerHeight - (number(inletFields.at(0)) + number(inletFields.at(1)) + 100.0);
        if (wettedHeight < 0.0) {
            // A container lower than the inlet has no wetted wall; a negative wall would
            // shrink the allowed loss.
            wettedHeight = 0.0;
            // The computation runs on every relevant change, so the flag keeps the message from
            // coming up again until the height has been sufficient once.
            if (!m_wallWarningShown) {
                m_wallWarningShown = true;
                MessageDlg(QStringLiteral("Die Behälterhöhe ist kleiner als Höhe Zulauf Sohle + Durchmesser Zulauf + "
                                          "100 mm.\r\nDie benetzte Behälterwand wird mit 0 m² gerechnet."),
                           MsgDlgType::Warning, mbOK);
            }
        } else {
            m_wallWarningShown = false;
        }
    }
    shaft.WallArea = Geometry::cylinderWall(wettedHeight, rc);

    double rs = 0.0;
    double slabWall = 0.0;
    // With an inlet, a slab diameter of exactly "0" stands for no slab: the container radius
    // carries on upwards and the slab wall stays 0.
    if (withInlet && m_form.text(field(2)) == QStringLiteral("0")) {
        rs = rc;
    } else {
        rs = number(field(2)) / 2.0;
        slabWall = Geometry::cylinderWall(slabHeight, rc);
        if (withInlet) {
            shaft.ConeBottomRadius = rs;
            shaft.ConeTopRadius = rs;
        }
    }
    double rt = 0.0;
    double coneWall = 0.0;
    // The same rule for the cone: "0" as its upper diameter means no cone. With a container of
    // 2000 and both fields at "0", all three radii are 1000.
    if (withInlet && m_form.text(field(5)) == QStringLiteral("0")) {
        rt = rs;
        shaft.ConeTopRadius = rt;
    } else {
        if (withInlet)
            shaft.ConeBottomRadius = rs;
        rt = number(field(5)) / 2.0;
        shaft.ConeTopRadius = rt;
        shaft.ConeSlant = Geometry::coneSlant(coneHeight, rs, rt);
        coneWall = Geometry::frustumWall(shaft.ConeSlant, rs, rt);
    }
    // Written in both cases, so that the wall of an earlier cone does not remain once the cone is
    // gone.
    shaft.ConeWallArea = coneWall;
    // Rings and cover have no diameter field of their own and take the upper radius of the cone.
    const double ringWall = Geometry::cylinderWall(ringHeight, rt);
    const double coverWall = Geometry::cylinderWall(coverHeight, rt);

    const QString wettedField = objectName(QStringLiteral("EditBenetzteFläche"), object);
    m_form.setText(wettedField,
                   formatFixed(shaft.FloorArea + shaft.WallArea + slabWall + coneWall + ringWall + coverWall, 3));
    shaft.TestSurfaceArea = Geometry::circleArea(rt);
    m_form.setText(objectName(QStringLiteral("EditPrüfoberfläche"), object), formatFixed(shaft.TestSurfaceArea, 3));

    const double rate = object == 1 ? AllowedLossRate : GILossRate[object];
    // Worked out from the rounded area on display: 15.250 at a rate of 0.4 gives 6100, stored
    // below as 0.61.
    const QString loss = formatFixed(TextForms::numberOr(m_form.text(wettedField), 0.0) * rate * 1000.0, 0);
    m_form.setText(objectName(QStringLiteral("EditZulWasserverlustML"), object), loss);
    TestRun.Probes[object].AllowedLoss = TextForms::numberOr(loss, 0.0) / 10000.0;
    if (object == 1)
        showAllowedLossInMl(loss);
}

void GeneralinspektionLogic::compute(int object)
{
    const int standard = m_form.itemIndex(QStringLiteral("ComboPrüfnorm"));
    const QString testSurfaceField = objectName(QStringLiteral("EditPrüfoberfläche"), object);
    switch (standard) {
    case 0:
    case 3:
    case 6: {
        const bool protectivePipe = standard == 6;
        // Only object 1 can be a protective pipe.
        if (protectivePipe && object > 1)
            return;
        computeOpenings(object);
        double area = 0.0;
        // Adds up the stored areas, including the last one of a half-entered opening.
        for (int k = 1; k <= 3; ++k)
            area += GIOpeningArea[object][k];
        m_form.setText(testSurfaceField, formatFixed(area, 3));
        // A fifth of an hour per m²: 4 m² give 0.8 hours, while 0.48 m² give 0.096 and thus the
        // minimum time.
        const double hours = area * 2.0 * 0.1;
        GITestHours[object] = hours;
        timeAndLossFromHours(object, hours, protectivePipe);
        // The protective pipe does not pass through commonEnd, which would write the captions in
        // ml and a limit derived from the loss field. Its own ending follows below.
        if (!protectivePipe) {
            commonEnd(object);
            return;
        }
        const QString testTime = m_form.text(testTimeName(1));
        TestRun.PlannedTestTime = TextForms::timeToDayFraction(testTime).value_or(0.0);
        m_form.setText(QStringLiteral("PanelPrüfzeit"), testTime);
        m_form.setText(QStringLiteral("PanelPrüfzeit2"), testTime);
        m_form.setText(QStringLiteral("PanelDruckabfallSOLL"), QStringLiteral("0,1"));
        m_form.setText(QStringLiteral("Panel40"), QStringLiteral("zul. Verlust (mm):"));
        m_form.setText(QStringLiteral("Panel31"), QStringLiteral("Verlust (mm):"));
        m_form.setText(QStringLiteral("LabelWasserverlustIST"), QStringLiteral("Verlust (mm):"));
        if (m_logger)
            m_logger->setText(QStringLiteral("PanelDruckabfallSOLL"),
                              m_form.text(objectName(QStringLiteral("EditZulWasserverlustML"), 1)));
        // A fixed limit, independent of the computed hours and of the refill choice.
        TestRun.Probes[1].AllowedLoss = 0.11;
        return;
    }
    case 1: {
        TShaftGeometry &shaft = Shafts[object];
        const QString diameter = objectName(QStringLiteral("EditBehälterDurchmesser"), object);
        // With the diameter empty, the last floor area stays in force and the results are written
        // from it again.
        if (filled(diameter)) {
            shaft.Radius = number(diameter) / 2.0;
            shaft.FloorArea = Geometry::circleArea(shaft.Radius);
        }
        m_form.setText(testSurfaceField, formatFixed(shaft.FloorArea, 3));
        // A diameter of 2500 gives a floor of about 4.909 m² and 0.98 hours, thus a loss of 491
        // and a test time of about 59 minutes.
        const double hours = 2.0 * shaft.FloorArea * 0.1;
        GITestHours[object] = hours;
        timeAndLossFromHours(object, hours, false);
        commonEnd(object);
        return;
    }
    case 2:
        computeShaftStructure(object, false);
        return;
    case 5:
        // This standard needs the inlet fields, which exist for object 1 only, so nothing is
        // computed for the others.
        if (object == 1)
            computeShaftStructure(object, true);
        return;
    default:
        return;
    }
}
