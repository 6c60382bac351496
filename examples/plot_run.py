#!/usr/bin/env python3
"""Plots of one scenario combination of a Quilder run, as PNG files.

    python3 examples/plot_run.py RESULTS --run CODE [--out FOLDER] [--site SITE]

RESULTS is a site's results folder, data/sites/SITE/results, and CODE the
three scenario digits of the combination (111). The files are written into
FOLDER, by default RESULTS/plots:

- SITE.CODE.stand.png: foliage, stem and fine roots, from SITE.tre.CODE.txt;
- SITE.CODE.layers.png: pH, base saturation and inorganic aluminium of every
  layer, from SITE.resL.CODE.txt;
- SITE.CODE.drivers.png: the precipitation of every step, from
  SITE.wat.CODE.txt, and the deposition table of the run, SITE.depD in the
  site folder above RESULTS (D is the middle digit of CODE);
- SITE.CODE.calibration.png, where SITE.bs and SITE.cal stand in the site
  folder: each layer's base saturation in December of its observation year
  (from SITE.resL.CODE.txt) against its target, Ca + Mg + K of SITE.cal.

The monthly values are drawn at the date of their step's climate record (the
Year and DOY columns of DOC.CODE.txt); a value that is no number (asterisks
of a field too narrow, NaN) leaves a gap.

It draws with matplotlib, from Debian's package python3-matplotlib. Where the
Python that runs the script cannot import it (a Python of its own, such as
pyenv's, does not see Debian's packages), the script runs itself again with
/usr/bin/python3, after installing the package with apt-get where that Python
lacks it too.
"""

import argparse
import math
import os
import re
import subprocess
import sys

from layer_means import InputError, read_rows

SYSTEM_PYTHON = "/usr/bin/python3"
PACKAGE = "python3-matplotlib"
RERUN_MARK = "QUILDER_PLOT_RUN_AGAIN"  # set when the script runs itself again

STAND = ("Leaves (g/m2)", "Stem (g/m2)", "Fineroots (g/m2)")
STAND_TITLES = ("foliage", "stem", "fine roots")
LAYER = ("Modelled pH", "Modelled BS", "Modelled Alm (\xb5mol/l)")
LAYER_TITLES = ("pH", "base saturation (fraction)", "inorganic Al (\xb5mol/l)")
PRECIPITATION = "Prec(l/m2)"
IONS = ("SO4", "Cl", "NO3", "NH4", "Ca", "Mg", "K", "Na")  # the columns of a deposition table
ION_PANELS = (("SO4", "NO3", "NH4"), ("Ca", "Mg", "K", "Na", "Cl"))
DECEMBER_AFTER = 320  # a record after this day of year is the December record, which closes the year
DPI = 100


class SetupError(Exception):
    """matplotlib cannot be made to import."""


# ---------------------------------------------------------------------------
# Reading the files of a run.

def value(path, line, column, text):
    """A number of a result or input file, or None for a value that is no
    finite number (asterisks of a field too narrow, NaN): a gap in the plot."""
    t = (text or "").strip()
    if t == "" or set(t) == {"*"}:
        return None
    try:
        v = float(t)
    except ValueError:
        raise InputError(f"{path}, line {line}, column \"{column}\": \"{t}\" is not a number") from None
    return v if math.isfinite(v) else None


def columns(path, names):
    """{name: [value of each row]} of the named columns of a result file."""
    rows = read_rows(path)
    if not rows:
        raise InputError(f"{path} has no rows after its header")
    for name in names:
        if name not in rows[0]:
            raise InputError(f"{path} has no column \"{name}\"")
    return {name: [value(path, i + 2, name, r[name]) for i, r in enumerate(rows)] for name in names}


def find_site(results, code, site):
    """The site whose tree file of combination `code` stands in `results`."""
    try:
        names = os.listdir(results)
    except OSError as e:
        raise InputError(f"cannot read the results folder {results}: {e.strerror}") from None
    pattern = re.compile(r"^(.+)\.tre\." + code + r"\.txt$")
    sites = sorted(m.group(1) for m in map(pattern.match, names) if m and (site is None or m.group(1) == site))
    if not sites:
        raise InputError(f"no results of combination {code} in {results} (no {site or 'SITE'}.tre.{code}.txt)")
    if len(sites) > 1:
        raise InputError(f"results of several sites in {results}: choose one with --site ({', '.join(sites)})")
    return sites[0]


def read_deposition(path, years):
    """{ion: [deposition of each of `years`]}, meq/m2/yr. A row holds from its
    year to the year of the next row, the last row up to the end, and the
    first row also for the years before it (as the model takes the table).
    The table ends at the first line that is no row."""
    try:
        with open(path, encoding="latin-1") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise InputError(f"cannot read {path}: {e.strerror}") from None
    rows = []
    for n, text in enumerate(lines[1:], start=2):
        cells = [c for c in re.split(r"[\s,]+", text.strip()) if c]
        try:
            year = float(cells[0]) if cells else None
        except ValueError:
            break
        if year is None:
            break
        if len(cells) < 1 + len(IONS):
            raise InputError(f"{path}, line {n}: a deposition row holds the year and {len(IONS)} values")
        rows.append((year, [value(path, n, ion, c) for ion, c in zip(IONS, cells[1:])]))
    if not rows:
        raise InputError(f"{path} has no deposition rows")
    held = []
    for y in years:
        row = rows[0][1]
        for year, r in rows:
            if year <= y:
                row = r
        held.append(row)
    return {ion: [r[i] for r in held] for i, ion in enumerate(IONS)}


def read_targets(path, layers):
    """[(layer, observation year, target base saturation)] of a calibration
    targets file: two heading lines, then five lines per layer (its number,
    the year, Ca, Mg, K), each value first on its line."""
    try:
        with open(path, encoding="latin-1") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise InputError(f"cannot read {path}: {e.strerror}") from None
    what = ("the layer number", "the observation year", "the exchangeable Ca", "the exchangeable Mg",
            "the exchangeable K")
    targets = []
    for layer in range(1, layers + 1):
        block = []
        for k, name in enumerate(what):
            n = 3 + 5 * (layer - 1) + k
            words = lines[n - 1].split() if n <= len(lines) else []
            if not words:
                raise InputError(f"{path}, line {n}: {name} of layer {layer} is missing")
            try:
                block.append(float(words[0]))
            except ValueError:
                raise InputError(f"{path}, line {n}: {name} of layer {layer} is \"{words[0]}\", not a number") from None
        targets.append((layer, int(block[1]), block[2] + block[3] + block[4]))
    return targets


def read_run(results, code, site=None):
    """Every series that the plots draw, read from the files of one combination."""
    if not re.fullmatch(r"\d{3}", code):
        raise InputError(f"--run takes the three scenario digits of a combination, such as 111, not \"{code}\"")
    site = find_site(results, code, site)
    path = lambda name: os.path.join(results, name)
    doc = columns(path(f"DOC.{code}.txt"), ("Year", "DOY"))
    steps = len(doc["Year"])
    run = {"site": site, "code": code, "year": doc["Year"], "doy": doc["DOY"],
           "time": [y + d / 365.0 for y, d in zip(doc["Year"], doc["DOY"])]}

    def monthly(name, names):
        c = columns(path(name), names)
        rows = len(next(iter(c.values())))
        if rows != steps:
            raise InputError(f"{path(name)} has {rows} rows but {path(f'DOC.{code}.txt')} has {steps}")
        return c

    run["stand"] = monthly(f"{site}.tre.{code}.txt", STAND)
    run["layers"] = []
    while os.path.exists(path(f"{site}.res{len(run['layers']) + 1}.{code}.txt")):
        run["layers"].append(monthly(f"{site}.res{len(run['layers']) + 1}.{code}.txt", LAYER))
    if not run["layers"]:
        raise InputError(f"no per-layer file {site}.res1.{code}.txt in {results}")
    run["precipitation"] = monthly(f"{site}.wat.{code}.txt", (PRECIPITATION,))[PRECIPITATION]

    site_folder = os.path.dirname(os.path.abspath(results))
    run["years"] = list(range(int(min(doc["Year"])), int(max(doc["Year"])) + 1))
    run["deposition"] = read_deposition(os.path.join(site_folder, f"{site}.dep{code[1]}"), run["years"])

    cal, bs = (os.path.join(site_folder, f"{site}.{e}") for e in ("cal", "bs"))
    run["calibration"] = None
    if os.path.exists(cal) and os.path.exists(bs):
        run["calibration"] = []
        for layer, year, target in read_targets(cal, len(run["layers"])):
            december = [i for i in range(steps) if doc["Year"][i] == year and doc["DOY"][i] > DECEMBER_AFTER]
            if not december:
                raise InputError(f"{path(f'DOC.{code}.txt')} has no December record of {year}, "
                                 f"the observation year of layer {layer} in {cal}")
            simulated = run["layers"][layer - 1][LAYER[1]][december[-1]]
            run["calibration"].append((layer, year, target, simulated))
    return run


# ---------------------------------------------------------------------------
# Drawing.

def ensure_matplotlib(argv):
    """Return when matplotlib imports here. Otherwise run the script again
    with the system's Python, installing Debian's package first where that
    Python lacks it too (this call then does not return)."""
    try:
        import matplotlib  # noqa: F401
        return
    except ImportError:
        pass
    if os.environ.get(RERUN_MARK):
        raise SetupError(f"matplotlib does not import in {sys.executable}, run again for it")
    if not os.path.exists(SYSTEM_PYTHON):
        raise SetupError(f"matplotlib is not installed, and there is no {SYSTEM_PYTHON} to install {PACKAGE} for")
    imports = lambda: subprocess.run([SYSTEM_PYTHON, "-c", "import matplotlib"], capture_output=True).returncode == 0
    if not imports():
        print(f"plot_run.py: installing {PACKAGE} with apt-get", file=sys.stderr)
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        for command in (["apt-get", "update"], ["apt-get", "install", "-y", "--no-install-recommends", PACKAGE]):
            try:
                status = subprocess.run(sudo + command, env=env, stdout=sys.stderr).returncode
            except OSError as e:
                raise SetupError(f"matplotlib is not installed, and {' '.join(sudo + command)} fails: {e.strerror}") from None
            if status != 0:
                raise SetupError(f"matplotlib is not installed, and {' '.join(sudo + command)} ends with status {status}")
        if not imports():
            raise SetupError(f"{PACKAGE} is installed, but matplotlib does not import in {SYSTEM_PYTHON}")
    sys.stdout.flush()
    sys.stderr.flush()
    os.environ[RERUN_MARK] = "1"
    os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, os.path.abspath(__file__)] + argv)


def gaps(values):
    return [math.nan if v is None else v for v in values]


def new_figure(width, height):
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.figure import Figure
    return Figure(figsize=(width, height), dpi=DPI)


def stand_figure(run):
    fig = new_figure(10, 8)
    axes = fig.subplots(3, 1, sharex=True)
    for ax, column, title in zip(axes, STAND, STAND_TITLES):
        ax.plot(run["time"], gaps(run["stand"][column]), label=column, color="tab:green")
        ax.set_title(title, loc="left")
        ax.set_ylabel("g/m2 dry mass")
    axes[-1].set_xlabel("year")
    fig.suptitle(f"{run['site']}, run {run['code']}: the stand")
    return fig


def layers_figure(run):
    n = len(run["layers"])
    fig = new_figure(12, 1.0 + 2.5 * n)
    axes = fig.subplots(n, 3, sharex=True, squeeze=False)
    for l, layer in enumerate(run["layers"]):
        for k, column in enumerate(LAYER):
            ax = axes[l][k]
            ax.plot(run["time"], gaps(layer[column]), label=column, color="tab:blue")
            if l == 0:
                ax.set_title(LAYER_TITLES[k])
        axes[l][0].set_ylabel(f"layer {l + 1}")
    for ax in axes[-1]:
        ax.set_xlabel("year")
    fig.suptitle(f"{run['site']}, run {run['code']}: the soil layers")
    return fig


def drivers_figure(run):
    fig = new_figure(10, 8)
    axes = fig.subplots(3, 1, sharex=True)
    axes[0].plot(run["time"], gaps(run["precipitation"]), label=PRECIPITATION, color="tab:blue")
    axes[0].set_title("precipitation", loc="left")
    axes[0].set_ylabel("mm per step")
    colours = ("tab:red", "tab:orange", "tab:purple", "tab:green", "tab:olive")
    for ax, ions in zip(axes[1:], ION_PANELS):
        for ion, colour in zip(ions, colours):
            ax.plot(run["years"], gaps(run["deposition"][ion]), label=ion, color=colour, drawstyle="steps-post")
        ax.set_ylabel("meq/m2/yr")
        ax.legend(loc="best", ncol=len(ions))
    axes[1].set_title(f"deposition ({run['site']}.dep{run['code'][1]})", loc="left")
    axes[-1].set_xlabel("year")
    fig.suptitle(f"{run['site']}, run {run['code']}: the drivers")
    return fig


def calibration_figure(run):
    fig = new_figure(8, 5)
    ax = fig.subplots()
    layers = [c[0] for c in run["calibration"]]
    ax.plot(layers, [c[2] for c in run["calibration"]], "o", label="target (Ca + Mg + K)", color="tab:orange",
            markersize=10)
    ax.plot(layers, gaps([c[3] for c in run["calibration"]]), "s", label="simulated, December of the year",
            color="tab:blue")
    ax.set_xticks(layers, [f"layer {c[0]}\n{c[1]}" for c in run["calibration"]])
    ax.set_ylabel("base saturation (fraction)")
    ax.legend()
    fig.suptitle(f"{run['site']}, run {run['code']}: base saturation in the observation year")
    return fig


def figures(run):
    """[(file name, figure)] of a run read by `read_run`."""
    name = f"{run['site']}.{run['code']}."
    out = [(name + "stand.png", stand_figure(run)), (name + "layers.png", layers_figure(run)),
           (name + "drivers.png", drivers_figure(run))]
    if run["calibration"] is not None:
        out.append((name + "calibration.png", calibration_figure(run)))
    return out


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("results", help="the site's results folder, data/sites/SITE/results")
    p.add_argument("--run", required=True, metavar="CODE", help="the combination's three scenario digits, such as 111")
    p.add_argument("--out", metavar="FOLDER", help="folder of the PNG files (default RESULTS/plots)")
    p.add_argument("--site", help="site name, when the folder holds several sites")
    args = p.parse_args(argv)
    try:
        run = read_run(args.results, args.run, args.site)
        ensure_matplotlib(argv)
        out = args.out or os.path.join(args.results, "plots")
        os.makedirs(out, exist_ok=True)
        for name, fig in figures(run):
            path = os.path.join(out, name)
            fig.savefig(path)
            print(f"wrote {path}")
    except (InputError, SetupError) as e:
        print(f"plot_run.py: {e}", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"plot_run.py: cannot write {e.filename}: {e.strerror}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
