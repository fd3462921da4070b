# Write the Natural Earth 1:50m states and provinces of the Debian package
# r-cran-rnaturalearthdata as JSON for mapgen.py:
#   {"features": [{"admin": "Canada", "rings": [[[lon, lat], ...], ...]}, ...]}
# Usage: Rscript states50.R PACKAGE_DATA_DIR OUTPUT.json
# PACKAGE_DATA_DIR is the package's data folder (holding Rdata.rdb/.rdx).
# Needs r-base-core and r-cran-sp.  Numbers are written with 17 digits, so
# the output is the same on every run.
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 2) stop("usage: Rscript states50.R PACKAGE_DATA_DIR OUTPUT.json")
suppressPackageStartupMessages(library(sp))
e <- new.env()
invisible(lazyLoad(file.path(args[1], "Rdata"), envir = e))
states <- get("states50", envir = e)
admin <- as.character(states@data$admin)
number <- function(v) sprintf("%.17g", v)
features <- character(0)
for (i in seq_along(states@polygons)) {
  rings <- character(0)
  for (p in states@polygons[[i]]@Polygons) {
    xy <- p@coords
    rings <- c(rings, paste0("[", paste0("[", number(xy[, 1]), ",", number(xy[, 2]), "]",
                                         collapse = ","), "]"))
  }
  features <- c(features, paste0("{\"admin\":\"", admin[i], "\",\"rings\":[",
                                 paste(rings, collapse = ","), "]}"))
}
writeLines(paste0("{\"features\":[\n", paste(features, collapse = ",\n"), "\n]}"), args[2])
