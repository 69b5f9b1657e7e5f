#include "testwindows/TestWindowLayout.h"

#include <cmath>

namespace TestWindowLayout {

int R(double x)
{
    // The default floating-point rounding mode takes an exact half to the even neighbour.
    return static_cast<int>(std::nearbyint(x));
}

namespace {

QString suffixed(const char *name, int page)
{
    const QString base = QString::fromUtf8(name);
    return page == 1 ? base : base + QString::number(page);
}

class Rules {
public:
    explicit Rules(const WidthOf &widthOf)
        : m_widthOf(widthOf)
    {
    }

    void put(const QString &name, std::optional<int> left, std::optional<int> width)
    {
        m_list.append({name, left, width});
    }
    void put(const char *name, std::optional<int> left, std::optional<int> width)
    {
        put(QString::fromUtf8(name), left, width);
    }
    int widthOf(const QString &name) const { return m_widthOf ? m_widthOf(name) : 0; }
    QList<Placement> take() { return std::move(m_list); }

private:
    const WidthOf &m_widthOf;
    QList<Placement> m_list;
};

void masterPage(Rules &r, Window window, int w1)
{
    const int quarterField = R(w1 / 4.0) - 50;
    for (const char *name : {"EditPrüfnummer", "EditAuftragsnummer", "EditAuftragsDatum"})
        r.put(name, 25, quarterField);
    for (const char *name : {"EditPrüfdatum", "EditAuftragsArt", "ComboPrüfer"})
        r.put(name, R(w1 / 4.0) + 25, quarterField);
    for (const char *name : {"LabelPrüfer", "LabelPrüfdatum"})
        r.put(name, R(w1 / 4.0) + 25, std::nullopt);
    r.put("ComboPrüfnorm", 25, R(w1 / 2.0) - 50);

    r.put("EditBetreiberBezeichnung", 25, R(w1 / 2.0 - 50));
    r.put("EditBetreiberStrasse", 25, R(w1 / 2.0 - 50));
    r.put("EditBetreiberPLZ", 25, 105);
    r.put("EditBetreiberOrt", 155, R(w1 / 2.0 - 180));
    r.put(window == Window::Water ? "EditBetreiberAnsprechpartner" : "EditBetreiberAnscprechpartner", 25,
          R(w1 / 6.0 - 25));
    r.put("EditBetreiberTelefon", R(w1 / 6.0 + 25), R(w1 / 6.0 - 25));
    r.put("EditBetreiberEmail", R(w1 / 3.0 + 25), R(w1 / 6.0 - 50));

    r.put("EditStandortBezeichnung", 25, R(w1 / 2.0) - 25);
    r.put("EditStandortStrasse", R(w1 / 2.0) + 25, R(w1 / 2.0) - 50);
    r.put("EditStandortPLZ", 25, 105);
    r.put("EditStandortOrt", 155, R(w1) - 180);
    r.put("EditStandortAnsprechpartner", 25, R(w1 / 3.0 - 25));
    r.put("EditStandortTelefon", R(w1 / 3.0 + 25), R(w1 / 3.0 - 25));
    r.put("EditStandortEmail", R(2.0 * w1 / 3.0 + 25), R(w1 / 3.0 - 50));
}

void waterObjectPage(Rules &r, int page, int w1, int w2, bool tablet)
{
    auto put = [&](const char *name, int left, int width) { r.put(suffixed(name, page), left, width); };
    for (const char *name :
         {"EditObjektart", "EditHaltungsbezeichnung", "EditAnfangsbezeichnung", "EditEndbezeichnung", "ComboPruefdruck",
          "ComboKanalart", "ComboGrundwasser", "EditLage", "ComboMaterialRohre", "ComboMaterialSchacht"})
        put(name, 25, R(w2 / 3.0 - 40));
    for (const char *name : {"EditBaujahr", "EditLufttemperatur", "EditLuftdruck", "EditSonstiges", "ComboVorfüllzeit"})
        put(name, 25, R(w2 / 3.0 - 50));

    if (page == 1) {
        r.put("LabelNennweite", tablet ? 38 : 25, tablet ? R(w1 / 3.0 - 60) : R(w1 / 3.0 - 40));
        for (int t = 1; t <= 3; ++t) {
            const QString k = QString::number(t);
            r.put(QStringLiteral("EditNennweiteTyp") + k, tablet ? 128 : 85,
                  tablet ? R(w1 / 3.0 - 154.5) : R(w1 / 3.0 - 103));
            r.put(QStringLiteral("EditLängeTyp") + k, tablet ? R(w1 / 3.0 + 37.5) : R(w1 / 3.0 + 25),
                  tablet ? R(w1 / 3.0 - 60) : R(w1 / 3.0 - 40));
            r.put(QStringLiteral("EditFallsträngeTyp") + k, tablet ? R(2.0 * w1 / 3.0 + 37.5) : R(2.0 * w1 / 3.0 + 25),
                  tablet ? R(w1 / 3.0 - 75) : R(w1 / 3.0 - 50));
        }
        r.put("LabelLänge", tablet ? R(w1 / 3.0 + 37.5) : R(w1 / 3.0 + 25),
              tablet ? R(w1 / 3.0 - 60) : R(w1 / 3.0 - 40));
        r.put("LabelFallstränge", tablet ? R(2.0 * w1 / 3.0 + 37.5) : R(2.0 * w1 / 3.0 + 25),
              tablet ? R(w1 / 3.0 - 75) : R(w1 / 3.0 - 50));
        r.put("LabelMessungFreispiegelbehälter", tablet ? 38 : 25, std::nullopt);
        r.put("ComboMessungFreispiegelbehälter", tablet ? 38 : 25, tablet ? R(w1 / 2.0 - 60) : R(w1 / 2.0) - 40);
        r.put("EditDurchmesserFreispiegelBehälter", tablet ? R(w1 / 2.0 + 37.5) : R(w1 / 2.0) + 25,
              tablet ? R(w1 / 2.0 - 75) : R(w1 / 2.0) - 50);
        r.put("EditGesamtflächeRohre", tablet ? R(w1 / 2.0 + 517.5) : R(w1 / 2.0 + 345),
              tablet ? R(w2 / 2.0 - 547.5) : R(w2 / 2.0 - 365));
    }
    for (const char *name :
         {"ComboForm", "EditSchachtDurchmesser", "EditSchachtBreite", "EditSchachthöhe", "EditSchachtEinstauhöhe"})
        put(name, tablet ? 322 : 215, tablet ? R(w2 / 3.0 - 337.5) : R(w2 / 3.0 - 225));
    for (const char *name : {"ComboKonus", "EditKonusOben", "EditKonusUnten", "EditKonusHöhe"})
        put(name, tablet ? 352 : 235, tablet ? R(w2 / 3.0 - 367.5) : R(w2 / 3.0 - 245));
    if (tablet) {
        const QString caption = suffixed("LabelMitKonus", page);
        r.put(caption, R(352.5 - r.widthOf(caption)), std::nullopt);
    }
    for (const char *name : {"ComboAusgleichringe", "EditAusgleichringeDurchmesser", "EditAusgleichringeHöhe"})
        put(name, tablet ? 322 : 215, tablet ? R(w2 / 3.0 - 352.5) : R(w2 / 3.0 - 235));
    for (const char *name : {"EditZulässigerWasserVerlust", "EditPrüfoberfläche", "EditGesamtfläche"})
        put(name, tablet ? 412 : 275, tablet ? R(w2 / 2.0 - 435) : R(w2 / 2.0 - 290));
    for (const char *name :
         {"EditGrundfläche", "EditMantelflächeSchacht", "EditMantelflächeKonus", "EditMantelflächeAusgleichringe"})
        put(name, tablet ? R(w1 / 2.0 + 517.5) : R(w1 / 2.0 + 345), tablet ? R(w2 / 2.0 - 547.5) : R(w2 / 2.0 - 365));
}

void smallPlantChamberPage(Rules &r, int page, int w1, int w2, bool tablet)
{
    auto put = [&](const char *name, int left, int width) { r.put(suffixed(name, page), left, width); };
    for (const char *name : {"EditObjektart", "EditHersteller", "EditTyp"})
        put(name, tablet ? 38 : 25, tablet ? R(w1 / 2.0 - 60) : R(w1 / 2.0) - 40);
    const int rightLeft = tablet ? R(w1 / 2.0 + 37.5) : R(w1 / 2.0) + 25;
    for (const char *name : {"EditBaujahr", "ComboVorfüllzeit", "EditSonstiges"})
        put(name, rightLeft, tablet ? R(w1 / 2.0 - 75) : R(w1 / 2.0) - 50);
    r.put(page == 1 ? QStringLiteral("Label25") : suffixed("LabelVorfüllzeit", page), rightLeft, std::nullopt);
    for (const char *name : {"ComboMaterialSchacht", "ComboForm", "EditSchachtDurchmesser", "EditSchachtBreite",
                             "EditSchachthöhe", "EditSchachtEinstauhöhe"})
        put(name, tablet ? 322 : 215, tablet ? R(w2 / 3.0 - 337.5) : R(w2 / 3.0 - 225));
    for (const char *name : {"ComboKonus", "EditKonusOben", "EditKonusUnten", "EditKonusHöhe"})
        put(name, tablet ? 352 : 235, tablet ? R(w2 / 3.0 - 367.5) : R(w2 / 3.0 - 245));
    for (const char *name : {"ComboMaterialZuleitung", "EditLängeZuleitung", "EditZuleitungNennweite"})
        put(name, tablet ? 322 : 215, tablet ? R(w2 / 3.0 - 352.5) : R(w2 / 3.0 - 235));
    for (const char *name : {"EditZulWasserverlustBehälter", "EditZulWasserverlustZuleitung",
                             "EditZulässigerWasserVerlustGesamt", "EditPrüfoberfläche"})
        put(name, tablet ? 472 : 315, tablet ? R(w2 / 2.0 - 510) : R(w2 / 2.0 - 340));
    for (const char *name :
         {"EditGrundfläche", "EditMantelflächeSchacht", "EditMantelflächeKonus", "EditBenetzteGesamtfläche"})
        put(name, tablet ? R(w1 / 2.0 + 517.5) : R(w1 / 2.0 + 345), tablet ? R(w2 / 2.0 - 547.5) : R(w2 / 2.0 - 365));
}

// Object n's name on a separator object page: openings carry their number and "_n" on pages 2..4.
QString openingOf(const char *name, int opening, int page)
{
    const QString base = QString::fromUtf8(name) + QString::number(opening);
    return page == 1 ? base : base + QLatin1Char('_') + QString::number(page);
}

void separatorObjectPage(Rules &r, int page, int w1, int w2, bool tablet)
{
    auto put = [&](const QString &name, int left, std::optional<int> width) { r.put(name, left, width); };
    const int first = tablet ? 38 : 25;
    const int secondLeft = tablet ? R(w1 / 3.0 + 37.5) : R(w1 / 3.0 + 25);
    const int thirdLeft = tablet ? R(2.0 * w1 / 3.0 + 37.5) : R(2.0 * w1 / 3.0 + 25);
    const int thirdWide = tablet ? R(w1 / 3.0 - 60) : R(w1 / 3.0 - 40);
    const int lastWide = tablet ? R(w1 / 3.0 - 75) : R(w1 / 3.0 - 50);
    for (const char *name : {"EditObjektart", "EditHersteller", "EditPrüfzeichen", "EditEinbaustelle"})
        put(suffixed(name, page), first, thirdWide);
    for (const char *name : {"EditKomponenten", "EditWerkstoffe", "EditBaujahr", "EditSonstiges"})
        put(suffixed(name, page), secondLeft, thirdWide);
    for (const char *name : {"LabelVorfüllzeit", "LabelMitNachfüllen"})
        put(suffixed(name, page), thirdLeft, std::nullopt);
    for (const char *name : {"ComboVorfüllzeit", "ComboMitNachfüllen", "EditVisuelleBegutachtung"})
        put(suffixed(name, page), thirdLeft, lastWide);
    if (page == 1)
        put(QStringLiteral("ButtonObjektdateneingeben"), thirdLeft, lastWide);

    put(suffixed("LabelForm", page), first, thirdWide);
    for (int k = 1; k <= 3; ++k) {
        const QString caption = openingOf("LabelEinstieg", k, page);
        const int c = r.widthOf(caption);
        put(caption, first, std::nullopt);
        put(openingOf("ComboEinstieg", k, page), tablet ? R(c + 52.5) : c + 35,
            tablet ? R(w1 / 3.0 - c - 75) : R(w1 / 3.0 - c - 50));
        put(openingOf("EditDurchmesserEinstieg", k, page), secondLeft, thirdWide);
        put(openingOf("EditBreiteEinstieg", k, page), thirdLeft, lastWide);
    }
    put(suffixed("LabelDurchmesserEinstieg", page), secondLeft, thirdWide);
    put(suffixed("LabelBreiteEinstieg", page), thirdLeft, lastWide);

    const char *const rows[][4] = {
        {"EditBehälterDurchmesser", "EditBehälterHöhe", "EditDeckenplatteDurchmesser", "EditDeckenplatteHöhe"},
        {"EditSchachtringHöhe", "EditKonusOben", "EditKonusHöhe", "EditDeckelhöhe"},
        {"EditHoeheZulaufSchachtaufbau", "EditDurchmZulaufSchachtaufbau", nullptr, nullptr}};
    for (int row = 0; row < 3; ++row) {
        if (row == 2 && page != 1)
            break;
        for (int k = 0; k < 4; ++k) {
            if (!rows[row][k])
                continue;
            const int left = k == 0 ? first : tablet ? R(k * w1 / 4.0 + 37.5) : R(k * w1 / 4.0 + 25);
            put(row == 2 ? QString::fromUtf8(rows[row][k]) : suffixed(rows[row][k], page), left,
                tablet ? R(w1 / 4.0 - 75) : R(w1 / 4.0 - 50));
        }
    }

    const int dataWidth = tablet ? R(w2 / 2.0 - 397.5) : R(w2 / 2.0 - 265);
    for (const char *name : {"EditZulWasserverlustHoM", "EditZulWasserverlustML"})
        put(suffixed(name, page), tablet ? 360 : 240, dataWidth);
    const int right = tablet ? R(w1 / 2.0 + 360) : R(w1 / 2.0 + 240);
    for (const char *name : {"EditPrüfoberfläche", "EditBenetzteFläche"})
        put(suffixed(name, page), right, dataWidth);
    put(page == 1 ? QStringLiteral("EditPrüfzeit") : QStringLiteral("EditPrüfzeit%1_Objektdaten").arg(page), right,
        dataWidth);
}

// The names of one end-page block: the single-probe end page (probe 0) or probe p's block.
struct PhotoNames {
    QString image(int slot) const
    {
        return probe == 0 ? QStringLiteral("Image%1").arg(slot)
                          : QStringLiteral("ImageSonde%1_%2").arg(probe).arg(slot);
    }
    QString remark(int slot) const
    {
        return probe == 0 ? QStringLiteral("EditBemerkungFoto%1").arg(slot)
                          : QStringLiteral("EditBildBemerkungSonde%1_%2").arg(probe).arg(slot);
    }
    QString named(const char *single, const char *perProbe) const
    {
        return probe == 0 ? QString::fromUtf8(single) : QString::fromUtf8(perProbe) + QString::number(probe);
    }
    int probe;
};

void photoBlock(Rules &r, int probe, int w1);

void endBlock(Rules &r, Window window, int probe, int w1)
{
    const PhotoNames photos{probe};
    auto name = [&photos](const char *single, const char *perProbe) { return photos.named(single, perProbe); };
    const int quarterField = R(w1 / 4.0) - 50;
    r.put(name("EditStartdruck", "EditStartdruck"), 25, quarterField);
    r.put(name("EditEnddruck", "EditEnddruck"), R(w1 / 4.0) + 25, quarterField);
    if (window == Window::Separator) {
        r.put(name("EditPrüfzeitIST", "EditPrüfzeit"), 25, R(w1 / 2.0 - 50));
    } else {
        r.put(name("EditBeruhigungszeitIST", "EditBeruhigungszeit"), 25, quarterField);
        r.put(name("EditPrüfzeitIST", "EditPrüfzeit"), R(w1 / 4.0) + 25, quarterField);
    }
    const QString caption = name("LabelPrüfergebnisTitel", "LabelPrüfergebnisTitelSonde");
    r.put(caption, 25, std::nullopt);
    r.put(name("LabelPrüfergebnis", "LabelPrüfergebnisSonde"), r.widthOf(caption) + 50, R(w1 / 2.0 - 180));
    r.put(name("EditWasserverlustIST", "EditWasserverlustIST"), 25, R(w1 / 2.0 - 50));
    r.put(name("EditBemerkung", "EditAbschließendeBemerkung"), 25, R(w1 / 2.0) - 40);
    r.put(name("EditAnwesendePersonen", "EditAnwesendePersonen"), R(w1 / 2.0) + 25, R(w1 / 2.0) - 50);
    photoBlock(r, probe, w1);
}

void photoBlock(Rules &r, int probe, int w1)
{
    const PhotoNames photos{probe};
    const int imageWidth = r.widthOf(photos.image(1));
    const int imageLeft = R(w1 / 2.0 - imageWidth / 2.0);
    for (int slot = 1; slot <= 4; ++slot) {
        r.put(photos.image(slot), imageLeft, std::nullopt);
        r.put(photos.remark(slot), imageLeft, std::nullopt);
    }
    const QString back = photos.named("ButtonBildZURÜCK", "ButtonBildZurückSonde");
    const QString forward = photos.named("ButtonBildVOR", "ButtonBildVorSonde");
    const QString remove = photos.named("ButtonBildLöschen", "ButtonBildLöschenSonde");
    r.put(back, imageLeft - r.widthOf(back) - 40, std::nullopt);
    r.put(forward, imageLeft + imageWidth + 40, std::nullopt);
    r.put(photos.named("LabelBildBemerkung", "LabelBildBemerkungSonde"), imageLeft, std::nullopt);
    r.put(photos.named("LabelBildNummer", "LabelBilderNummerSonde"), imageLeft, std::nullopt);
    r.put(photos.named("ButtonBildWählen", "ButtonBildWählenSonde"), imageLeft, std::nullopt);
    r.put(remove, imageLeft + imageWidth - r.widthOf(remove), std::nullopt);
}

} // namespace

QList<Placement> placements(Window window, int w1, int w2, bool tablet, const WidthOf &widthOf)
{
    Rules rules(widthOf);
    masterPage(rules, window, w1);
    for (int page = 1; page <= 4; ++page) {
        if (window == Window::Water)
            waterObjectPage(rules, page, w1, w2, tablet);
        else if (window == Window::SmallPlant)
            smallPlantChamberPage(rules, page, w1, w2, tablet);
        else
            separatorObjectPage(rules, page, w1, w2, tablet);
    }
    for (int probe = 0; probe <= 4; ++probe)
        endBlock(rules, window, probe, w1);
    if (window == Window::Separator) {
        for (const char *name : {"EditTarierungBezeichnung", "EditTarierungKomponent", "EditTarierungHersteller",
                                 "EditTarierungWerkstoffe", "EditTarierungDichteklasse", "EditTarierungPrufzeichen",
                                 "EditTarierungBaujahr", "EditTarierungEinbaustelle", "EditTarierungSichtpruefung",
                                 "EditTarierungSonstiges"})
            rules.put(name, 25, R(w1 / 2.0 - 50));
    }
    return rules.take();
}

} // namespace TestWindowLayout
